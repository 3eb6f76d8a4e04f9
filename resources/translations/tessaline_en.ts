<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>WizardShopInstallDialog</name>
    <message>
        <source>title install cloud</source>
        <translation>Install the shop on its server</translation>
    </message>
    <message>
        <source>Description shop install sync with button '%1'</source>
        <translation>Install your shop on its web server. Later changes are sent with the button '%1'.</translation>
    </message>
    <message>
        <source>Choose Shop admin Password</source>
        <translation>Choose the shop administration password</translation>
    </message>
</context>
<context>
    <name>WizardShopJoinDialog</name>
    <message>
        <source>title join cloud</source>
        <translation>Join a shop installed on a server</translation>
    </message>
    <message>
        <source>Description shop join, sync with button '%1'</source>
        <translation>Join a shop already installed on its web server. Changes are exchanged with the button '%1'.</translation>
    </message>
    <message>
        <source>Fill server admin password</source>
        <translation>Enter the server administration password</translation>
    </message>
</context>
<context>
    <name>ShopAuthentication</name>
    <message>
        <source>title Shop Authentication</source>
        <translation>Shop authentication</translation>
    </message>
    <message>
        <source>Type shop password</source>
        <translation>Enter the shop password</translation>
    </message>
</context>
<context>
    <name>CustomMultilangMessage</name>
    <message>
        <source>Tooltip icon multilang:This element is dependant of shop language</source>
        <translation>This element depends on the shop language</translation>
    </message>
</context>
<context>
    <name>DemoDatas</name>
    <message>
        <source>demo_numeric_products</source>
        <translation>Digital products shop</translation>
    </message>
    <message>
        <source>demo_numeric_products description</source>
        <translation>A demonstration shop selling downloadable products.</translation>
    </message>
    <message>
        <source>DEMO_SHOP_FASHION</source>
        <translation>Fashion shop</translation>
    </message>
    <message>
        <source>DEMO_SHOP_FASHION description</source>
        <translation>A demonstration clothing shop with a category tree, products, prices and stock.</translation>
    </message>
</context>
<context>
    <name>FrameDashboard</name>
    <message>
        <source>message Developpement In Progress</source>
        <translation>This feature is still being developed.</translation>
    </message>
</context>
<context>
    <name>DashboardWidget</name>
    <message>
        <source>Opération is running plese wait !</source>
        <translation>An operation is running, please wait.</translation>
    </message>
    <message>
        <source>Your shop haven't been installed on cloud !</source>
        <translation>Your shop has not been installed on its server yet.</translation>
    </message>
    <message>
        <source>Shop no cloudified</source>
        <translation>Shop not installed on a server</translation>
    </message>
    <message>
        <source>Put on Cloud</source>
        <translation>Install on server</translation>
    </message>
    <message>
        <source>Server have to be updated ! click on '%1'</source>
        <translation>The server has to be updated: click on '%1'.</translation>
    </message>
    <message>
        <source>Can't communicate with server reinstall may necessary!</source>
        <translation>Cannot communicate with the server; a reinstallation may be necessary.</translation>
    </message>
    <message>
        <source>Server is locked, please retry later !</source>
        <translation>The server is locked, please try again later.</translation>
    </message>
</context>
<context>
    <name>NewProjectDialog</name>
    <message>
        <source>NewProjectDialog</source>
        <translation>New project</translation>
    </message>
    <message>
        <source>Empty shop title</source>
        <translation>Empty shop</translation>
    </message>
    <message>
        <source>Empty shop description</source>
        <translation>Start from a shop with no products.</translation>
    </message>
</context>
<context>
    <name>DBViewProducts</name>
    <message numerus="yes">
        <source>Are you sure you want to remove this product ?</source>
        <translation>
            <numerusform>Are you sure you want to remove this product?</numerusform>
            <numerusform>Are you sure you want to remove these %n products?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n product(s) could not be duplicated:</source>
        <translation>
            <numerusform>%n product could not be duplicated:</numerusform>
            <numerusform>%n products could not be duplicated:</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>QuantityGroupBox</name>
    <message>
        <source>Help stock management</source>
        <translation>&lt;b&gt;Stock management&lt;/b&gt;&lt;br/&gt;Tick the box to manage the stock of this product. Type the physical quantity you have: the difference with the server&apos;s physical stock is sent at the next synchronisation, and the shop then updates its available stock.&lt;br/&gt;When the product has combinations, the stock is managed in each combination.</translation>
    </message>
</context>
<context>
    <name>QuantityWidget</name>
    <message>
        <source>Quantity in stock</source>
        <translation>Quantity in stock</translation>
    </message>
</context>
<context>
    <name>TabPrice</name>
    <message>
        <source>Tax rule</source>
        <translation>Tax rule</translation>
    </message>
</context>
</TS>
