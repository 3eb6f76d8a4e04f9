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
    <name>AppSettings</name>
    <message>
        <source>The application settings could not be read: the default settings are used.</source>
        <translation>The application settings could not be read: the default settings are used.</translation>
    </message>
    <message>
        <source>The unreadable file was kept as %1.</source>
        <translation>The unreadable file was kept as %1.</translation>
    </message>
    <message>
        <source>The unreadable file could not be kept aside: the settings will not be saved.</source>
        <translation>The unreadable file could not be kept aside: the settings will not be saved.</translation>
    </message>
</context>
<context>
    <name>NewProjectDialog</name>
    <message>
        <source>The project %1 could not be made:
%2</source>
        <translation>The project %1 could not be made:
%2</translation>
    </message>
    <message>
        <source>The demo folder %1 is missing.</source>
        <translation>The demo folder %1 is missing.</translation>
    </message>
    <message>
        <source>No folder can be made in %1.</source>
        <translation>No folder can be made in %1.</translation>
    </message>
    <message>
        <source>%1 could not be copied.</source>
        <translation>%1 could not be copied.</translation>
    </message>
    <message>
        <source>The new project could not be moved to %1.</source>
        <translation>The new project could not be moved to %1.</translation>
    </message>
</context>
<context>
    <name>Project</name>
    <message>
        <source>The languages of the project can&apos;t be read.</source>
        <translation>The languages of the project can&apos;t be read.</translation>
    </message>
    <message>
        <source>The database of the project needs a repair, but no copy of it could be kept: it was left as it was.
%1</source>
        <translation>The database of the project needs a repair, but no copy of it could be kept: it was left as it was.
%1</translation>
    </message>
    <message>
        <source>The project was not repaired: its database was left as it was.</source>
        <translation>The project was not repaired: its database was left as it was.</translation>
    </message>
    <message>
        <source>The database of this project is incomplete.</source>
        <translation>The database of this project is incomplete.</translation>
    </message>
    <message>
        <source>These tables are missing and will be created again, empty: %1.</source>
        <translation>These tables are missing and will be created again, empty: %1.</translation>
    </message>
    <message>
        <source>The project has no language any more: a new language will be added. The texts written in the lost languages are gone.</source>
        <translation>The project has no language any more: a new language will be added. The texts written in the lost languages are gone.</translation>
    </message>
    <message>
        <source>If you go on, a copy of the database as it is now stays as %1.</source>
        <translation>If you go on, a copy of the database as it is now stays as %1.</translation>
    </message>
    <message>
        <source>Repair the project and open it?</source>
        <translation>Repair the project and open it?</translation>
    </message>
</context>
<context>
    <name>LocalSqlDatabase</name>
    <message>
        <source>%1 already exists.</source>
        <translation>%1 already exists.</translation>
    </message>
    <message>
        <source>No open database to read.</source>
        <translation>No open database to read.</translation>
    </message>
    <message>
        <source>The tables of the database can&apos;t be read: %1</source>
        <translation>The tables of the database can&apos;t be read: %1</translation>
    </message>
    <message>
        <source>the database is not open</source>
        <translation>the database is not open</translation>
    </message>
    <message>
        <source>The database %1 can&apos;t be copied to %2: %3</source>
        <translation>The database %1 can&apos;t be copied to %2: %3</translation>
    </message>
    <message>
        <source>not a database file</source>
        <translation>not a database file</translation>
    </message>
    <message>
        <source>a temporary copy could not be made</source>
        <translation>a temporary copy could not be made</translation>
    </message>
</context>
<context>
    <name>InputValidator</name>
    <message>
        <source>The text contains an invalid character (an unpaired UTF-16 surrogate). Remove it or type the text again.</source>
        <translation>The text contains an invalid character (an unpaired UTF-16 surrogate). Remove it or type the text again.</translation>
    </message>
</context>
<context>
    <name>NexaDBView</name>
    <message>
        <source>Advanced search filter on</source>
        <translation>Advanced search filter on</translation>
    </message>
    <message>
        <source>Clear filter</source>
        <translation>Clear filter</translation>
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
