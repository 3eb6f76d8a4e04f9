<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>AdvancedSearchChoiceWidget</name>
    <message>
        <source>Any</source>
        <translation>Any</translation>
    </message>
</context>
<context>
    <name>AdvancedSearchDialog</name>
    <message>
        <source>Advanced search</source>
        <translation>Advanced search</translation>
    </message>
</context>
<context>
    <name>AdvancedSearchIntervalWidget</name>
    <message>
        <source>From</source>
        <translation>From</translation>
    </message>
    <message>
        <source>To</source>
        <translation>To</translation>
    </message>
</context>
<context>
    <name>ApiUpdater</name>
    <message>
        <source>The shop server refused the admin password.</source>
        <translation>The shop server refused the admin password.</translation>
    </message>
    <message>
        <source>The shop server is being updated: try again in a few minutes.</source>
        <translation>The shop server is being updated: try again in a few minutes.</translation>
    </message>
    <message>
        <source>The shop server sent an incomplete answer to %1.</source>
        <translation>The shop server sent an incomplete answer to %1.</translation>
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
    <name>AppUpdateSettingsWidget</name>
    <message>
        <source>Check for updates at start-up</source>
        <translation>Check for updates at start-up</translation>
    </message>
</context>
<context>
    <name>ApplicationLanguageWidget</name>
    <message>
        <source>Application language</source>
        <translation>Application language</translation>
    </message>
    <message>
        <source>The language changes at the next start of the application.</source>
        <translation>The language changes at the next start of the application.</translation>
    </message>
    <message>
        <source>System language</source>
        <translation>System language</translation>
    </message>
</context>
<context>
    <name>ApplicationMenuNexadbUtils</name>
    <message>
        <source>The project is not connected to a server.</source>
        <translation>The project is not connected to a server.</translation>
    </message>
    <message>
        <source>Install the shop on a server...</source>
        <translation>Install the shop on a server...</translation>
    </message>
    <message>
        <source>Server connections...</source>
        <translation>Server connections...</translation>
    </message>
    <message>
        <source>Shop server...</source>
        <translation>Shop server...</translation>
    </message>
    <message>
        <source>Repair the shop&apos;s system files</source>
        <translation>Repair the shop&apos;s system files</translation>
    </message>
    <message>
        <source>Join a shop installed on a server...</source>
        <translation>Join a shop installed on a server...</translation>
    </message>
    <message>
        <source>Detach the project from its server</source>
        <translation>Detach the project from its server</translation>
    </message>
    <message>
        <source>The shop&apos;s system files could not be repaired: %1</source>
        <translation>The shop&apos;s system files could not be repaired: %1</translation>
    </message>
    <message numerus="yes">
        <source>The shop&apos;s system files are repaired: %n file(s) sent again.</source>
        <translation>
            <numerusform>The shop&apos;s system files are repaired: %n file sent again.</numerusform>
            <numerusform>The shop&apos;s system files are repaired: %n files sent again.</numerusform>
        </translation>
    </message>
    <message>
        <source>Detach the project from its shop at %1? The shop stays on its server, but this project no longer synchronises with it.</source>
        <translation>Detach the project from its shop at %1? The shop stays on its server, but this project no longer synchronises with it.</translation>
    </message>
    <message>
        <source>The server connection of the project can&apos;t be read from the wallet: %1</source>
        <translation>The server connection of the project can&apos;t be read from the wallet: %1</translation>
    </message>
    <message numerus="yes">
        <source>The shop held none of the project&apos;s data: all of it, %n row(s), waits to be sent and reaches the shop with the next synchronisation.</source>
        <translation>
            <numerusform>The shop held none of the project&apos;s data: all of it, %n row, waits to be sent and reaches the shop with the next synchronisation.</numerusform>
            <numerusform>The shop held none of the project&apos;s data: all of it, %n rows, waits to be sent and reaches the shop with the next synchronisation.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n row(s) of the project&apos;s data wait to be sent: they reach the shop with the next synchronisation.</source>
        <translation>
            <numerusform>%n row of the project&apos;s data waits to be sent: it reaches the shop with the next synchronisation.</numerusform>
            <numerusform>%n rows of the project&apos;s data wait to be sent: they reach the shop with the next synchronisation.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ApplicationVersionChecker</name>
    <message>
        <source>Check for updates</source>
        <translation>Check for updates</translation>
    </message>
    <message>
        <source>This version (%1) cannot check for updates: no update server is configured.</source>
        <translation>This version (%1) cannot check for updates: no update server is configured.</translation>
    </message>
</context>
<context>
    <name>AtosGenericCredentialsWidget</name>
    <message>
        <source>Warning no technical support for Atos v1 module</source>
        <translation>Warning: the Atos version 1 gateway is no longer supported; no technical help is given for it.</translation>
    </message>
    <message>
        <source>bank identifier</source>
        <translation>Bank</translation>
    </message>
    <message>
        <source>Choose your bank</source>
        <translation>Choose your bank</translation>
    </message>
    <message>
        <source>AtosGeneric merchant id</source>
        <translation>Merchant ID given by the bank</translation>
    </message>
    <message>
        <source>Server folder config</source>
        <translation>Folder of the bank&apos;s configuration files on the shop&apos;s server</translation>
    </message>
    <message>
        <source>Customized Merchant payment template</source>
        <translation>Customised payment page template (optional)</translation>
    </message>
    <message>
        <source>Due to ATOS limitation, path cant exced 76 characters !</source>
        <translation>The Atos gateway accepts a folder path of at most 76 characters, its final &quot;/&quot; included.</translation>
    </message>
</context>
<context>
    <name>AttributeCaracteristicProperties</name>
    <message>
        <source>Long label TYPE_MOTIF_COLOR_IMAGE</source>
        <translation>Colour, texture or image</translation>
    </message>
    <message>
        <source>Long label TYPE_NUMERIC_VALUE</source>
        <translation>Numeric value</translation>
    </message>
    <message>
        <source>Long label TYPE_TEXTE_VALUE</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Long decription TYPE_MOTIF_COLOR_IMAGE</source>
        <translation>Each value is a colour, a texture or an image, with an optional caption.</translation>
    </message>
    <message>
        <source>Long decription TYPE_NUMERIC_VALUE</source>
        <translation>Each value is a number in the unit of a measure, with an optional caption.</translation>
    </message>
    <message>
        <source>Long decription TYPE_TEXTE_VALUE</source>
        <translation>Each value is a text, given in every language of the shop.</translation>
    </message>
    <message>
        <source>label Measure custom</source>
        <translation>Custom measure</translation>
    </message>
    <message>
        <source>label WEIGHT</source>
        <translation>Weight</translation>
    </message>
    <message>
        <source>label DISTANCE</source>
        <translation>Distance</translation>
    </message>
    <message>
        <source>label VOLUME</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>label INFORMATIC_CAPACITY</source>
        <translation>Storage capacity</translation>
    </message>
    <message>
        <source>label DURATION</source>
        <translation>Duration</translation>
    </message>
</context>
<context>
    <name>AuthenticationWidget</name>
    <message>
        <source>Shop authentication</source>
        <translation>Shop authentication</translation>
    </message>
    <message>
        <source>Shop: %1</source>
        <translation>Shop: %1</translation>
    </message>
    <message>
        <source>Shop admin password</source>
        <translation>Shop admin password</translation>
    </message>
    <message>
        <source>This address is not encrypted (http://): the password would travel in clear over the network.</source>
        <translation>This address is not encrypted (http://): the password would travel in clear over the network.</translation>
    </message>
    <message>
        <source>The shop %1 is reached without encryption: the password will travel in clear and could be read on the way. Send it anyway?</source>
        <translation>The shop %1 is reached without encryption: the password will travel in clear and could be read on the way. Send it anyway?</translation>
    </message>
</context>
<context>
    <name>BankAccountCodes</name>
    <message>
        <source>Enter the IBAN of the account.</source>
        <translation>Enter the IBAN of the account.</translation>
    </message>
    <message>
        <source>An IBAN holds only letters and digits.</source>
        <translation>An IBAN holds only letters and digits.</translation>
    </message>
    <message>
        <source>An IBAN begins with the two letters of its country (FR, DE, GB...).</source>
        <translation>An IBAN begins with the two letters of its country (FR, DE, GB...).</translation>
    </message>
    <message>
        <source>An IBAN has two check digits after its country letters.</source>
        <translation>An IBAN has two check digits after its country letters.</translation>
    </message>
    <message>
        <source>An IBAN has 15 to 34 characters; this one has %1.</source>
        <translation>An IBAN has 15 to 34 characters; this one has %1.</translation>
    </message>
    <message>
        <source>This IBAN is not valid: its check digits do not match; check it against your bank&apos;s document.</source>
        <translation>This IBAN is not valid: its check digits do not match; check it against your bank&apos;s document.</translation>
    </message>
    <message>
        <source>Enter the BIC (SWIFT code) of the bank.</source>
        <translation>Enter the BIC (SWIFT code) of the bank.</translation>
    </message>
    <message>
        <source>A BIC (SWIFT code) has 8 or 11 characters; this one has %1.</source>
        <translation>A BIC (SWIFT code) has 8 or 11 characters; this one has %1.</translation>
    </message>
    <message>
        <source>A BIC (SWIFT code) is 4 letters for the bank, 2 letters for its country, then 2 letters or digits for its place and, optionally, 3 for the branch.</source>
        <translation>A BIC (SWIFT code) is 4 letters for the bank, 2 letters for its country, then 2 letters or digits for its place and, optionally, 3 for the branch.</translation>
    </message>
</context>
<context>
    <name>BaseThreadSynchroGlobal</name>
    <message>
        <source>No project is open: nothing to synchronise.</source>
        <translation>No project is open: nothing to synchronise.</translation>
    </message>
</context>
<context>
    <name>CaractCustomValueEditWidget</name>
    <message>
        <source>Placeholder Customized value</source>
        <translation>Custom value</translation>
    </message>
</context>
<context>
    <name>CaractGenericValueWidget</name>
    <message>
        <source>&quot;%1&quot; is already one of the values: enter another one.</source>
        <translation>&quot;%1&quot; is already one of the values: enter another one.</translation>
    </message>
</context>
<context>
    <name>CaractMotifValueWidget</name>
    <message>
        <source>Choose a colour.</source>
        <translation>Choose a colour.</translation>
    </message>
</context>
<context>
    <name>CaractNumericPropsWidget</name>
    <message>
        <source>Physical measure</source>
        <translation>Physical measure</translation>
    </message>
    <message>
        <source>Physical unity</source>
        <translation>Unit</translation>
    </message>
</context>
<context>
    <name>CaractNumericValueWidget</name>
    <message>
        <source>The value must be a number.</source>
        <translation>The value must be a number.</translation>
    </message>
</context>
<context>
    <name>CaracteristicLineWidget</name>
    <message>
        <source>Undefined caracteristic !</source>
        <translation>Choose a characteristic.</translation>
    </message>
    <message>
        <source>Undefined caracteristic value !</source>
        <translation>Choose a value for the characteristic.</translation>
    </message>
</context>
<context>
    <name>CaracteristicsProductWidget</name>
    <message>
        <source>Add product caracteristic</source>
        <translation>Add a characteristic</translation>
    </message>
    <message>
        <source>You have several identical caracteristics !</source>
        <translation>The same characteristic is given more than once.</translation>
    </message>
</context>
<context>
    <name>CaracteristicsViewWidget</name>
    <message>
        <source>No available caracteristics !</source>
        <translation>No characteristics available.</translation>
    </message>
</context>
<context>
    <name>CaracteristiqueWidgetItem</name>
    <message>
        <source>Unlabelled !</source>
        <translation>Unlabelled!</translation>
    </message>
    <message>
        <source>Personalized values</source>
        <translation>Values typed per product</translation>
    </message>
    <message>
        <source>Numeric values</source>
        <translation>Numeric values</translation>
    </message>
    <message>
        <source>Texture values</source>
        <translation>Colour or texture values</translation>
    </message>
    <message>
        <source>Text values</source>
        <translation>Text values</translation>
    </message>
    <message>
        <source>No caracteristics !</source>
        <translation>No values yet.</translation>
    </message>
    <message>
        <source>No Attributes !</source>
        <translation>No attributes yet.</translation>
    </message>
</context>
<context>
    <name>CategoryDisplayWidgetItem</name>
    <message>
        <source>Set default category</source>
        <translation>Set as default category</translation>
    </message>
</context>
<context>
    <name>CategoryViewItemDelegate</name>
    <message>
        <source>Unlabelled item</source>
        <translation>Unnamed category</translation>
    </message>
</context>
<context>
    <name>ChangeMarks</name>
    <message>
        <source>The disk holding the project is full: the changes another program made to the project&apos;s file can&apos;t be recorded for the shop. Free some space on it: nothing is lost, they are recorded as soon as there is room.</source>
        <translation>The disk holding the project is full: the changes another program made to the project&apos;s file can&apos;t be recorded for the shop. Free some space on it: nothing is lost, they are recorded as soon as there is room.</translation>
    </message>
    <message>
        <source>The changes another program made to the project&apos;s file can&apos;t be recorded for the shop yet (%1). Nothing is lost: they are tried again every few seconds.</source>
        <translation>The changes another program made to the project&apos;s file can&apos;t be recorded for the shop yet (%1). Nothing is lost: they are tried again every few seconds.</translation>
    </message>
</context>
<context>
    <name>ChequeSettings</name>
    <message>
        <source>&quot;%1&quot; needs the full address, at least 8 characters.</source>
        <translation>&quot;%1&quot; needs the full address, at least 8 characters.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; needs the name cheques are made out to, at least 3 characters.</source>
        <translation>&quot;%1&quot; needs the name cheques are made out to, at least 3 characters.</translation>
    </message>
</context>
<context>
    <name>ChequeSettingsWidget</name>
    <message>
        <source>Check address</source>
        <translation>Address to send cheques to</translation>
    </message>
    <message>
        <source>Check ordre</source>
        <translation>Payable to</translation>
    </message>
</context>
<context>
    <name>ClassicDeliverySettingsWidget</name>
    <message>
        <source>By price</source>
        <translation>By order amount</translation>
    </message>
    <message>
        <source>By weight</source>
        <translation>By order weight</translation>
    </message>
    <message>
        <source>Tax rule applied to this shipping amount</source>
        <translation>Tax rule applied to the delivery fees</translation>
    </message>
    <message>
        <source>Unavailable tax rule (%1)</source>
        <translation>Unavailable tax rule (%1)</translation>
    </message>
    <message>
        <source>No tax on the shipping amount</source>
        <translation>No tax on the shipping amount</translation>
    </message>
</context>
<context>
    <name>ClassicTaxRuleWidget</name>
    <message>
        <source>Rule name</source>
        <translation>Rule name</translation>
    </message>
    <message>
        <source>Tax definition</source>
        <translation>Tax by delivery zone</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
</context>
<context>
    <name>CombinationHelper</name>
    <message numerus="yes">
        <source>These attributes would make %1 combinations. A product can have at most %Ln combination(s): choose fewer attributes.</source>
        <translation>
            <numerusform>These attributes would make %1 combinations. A product can have at most %Ln combination: choose fewer attributes.</numerusform>
            <numerusform>These attributes would make %1 combinations. A product can have at most %Ln combinations: choose fewer attributes.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>CommonMessages</name>
    <message>
        <source>Currency</source>
        <translation>Currency</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Modify</source>
        <translation>Modify</translation>
    </message>
</context>
<context>
    <name>ConnexionEditDialog</name>
    <message>
        <source>New connection</source>
        <translation>New connection</translation>
    </message>
    <message>
        <source>Edit connection</source>
        <translation>Edit connection</translation>
    </message>
    <message>
        <source>Shop</source>
        <translation>Shop</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Shop address</source>
        <translation>Shop address</translation>
    </message>
    <message>
        <source>FTP access to the shop&apos;s folder</source>
        <translation>FTP access to the shop&apos;s folder</translation>
    </message>
    <message>
        <source>empty for the FTP root</source>
        <translation>empty for the FTP root</translation>
    </message>
    <message>
        <source>Host</source>
        <translation>Host</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>User</source>
        <translation>User</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>Database</source>
        <translation>Database</translation>
    </message>
    <message>
        <source>Database name</source>
        <translation>Database name</translation>
    </message>
    <message>
        <source>Shop administration</source>
        <translation>Shop administration</translation>
    </message>
    <message>
        <source>Show passwords</source>
        <translation>Show passwords</translation>
    </message>
    <message>
        <source>A field holds a line break or another control character: remove it.</source>
        <translation>A field holds a line break or another control character: remove it.</translation>
    </message>
    <message>
        <source>After its host, the shop address may hold only letters, digits and &quot;-._~/&quot;, without &quot;..&quot;, a query or a fragment.</source>
        <translation>After its host, the shop address may hold only letters, digits and &quot;-._~/&quot;, without &quot;..&quot;, a query or a fragment.</translation>
    </message>
    <message>
        <source>The shop address must start with http:// or https:// and name a host, such as https://shop.example.com/.</source>
        <translation>The shop address must start with http:// or https:// and name a host, such as https://shop.example.com/.</translation>
    </message>
    <message>
        <source>Give the FTP host: the name or address of the FTP server.</source>
        <translation>Give the FTP host: the name or address of the FTP server.</translation>
    </message>
    <message>
        <source>The FTP host &quot;%1&quot; is not a host name or an address.</source>
        <translation>The FTP host &quot;%1&quot; is not a host name or an address.</translation>
    </message>
    <message>
        <source>Give the FTP user name.</source>
        <translation>Give the FTP user name.</translation>
    </message>
    <message>
        <source>The FTP folder may not contain &quot;..&quot; or &quot;.&quot; as a folder name, nor backslashes.</source>
        <translation>The FTP folder may not contain &quot;..&quot; or &quot;.&quot; as a folder name, nor backslashes.</translation>
    </message>
    <message>
        <source>Give the database host, name and user, or leave all three empty.</source>
        <translation>Give the database host, name and user, or leave all three empty.</translation>
    </message>
    <message>
        <source>The database host &quot;%1&quot; is not a host name or an address.</source>
        <translation>The database host &quot;%1&quot; is not a host name or an address.</translation>
    </message>
    <message>
        <source>The connection is not complete.</source>
        <translation>The connection is not complete.</translation>
    </message>
    <message>
        <source>Shop admin password</source>
        <translation>Shop admin password</translation>
    </message>
</context>
<context>
    <name>ConnexionWalletDialog</name>
    <message>
        <source>Choose a server connection</source>
        <translation>Choose a server connection</translation>
    </message>
    <message>
        <source>Server connections</source>
        <translation>Server connections</translation>
    </message>
    <message>
        <source>Add...</source>
        <translation>Add...</translation>
    </message>
    <message>
        <source>Edit...</source>
        <translation>Edit...</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Passwords are kept in %1.</source>
        <translation>Passwords are kept in %1.</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Unreadable connection %1</source>
        <translation>Unreadable connection %1</translation>
    </message>
    <message>
        <source>Remove a connection</source>
        <translation>Remove a connection</translation>
    </message>
    <message>
        <source>Remove the connection &quot;%1&quot; and its passwords from this computer?</source>
        <translation>Remove the connection &quot;%1&quot; and its passwords from this computer?</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Test</translation>
    </message>
    <message>
        <source>Testing the connection...</source>
        <translation>Testing the connection...</translation>
    </message>
    <message>
        <source>The connection works (PHP %1).</source>
        <translation>The connection works (PHP %1).</translation>
    </message>
    <message>
        <source>not tested</source>
        <translation>not tested</translation>
    </message>
    <message>
        <source>The test failed: %1</source>
        <translation>The test failed: %1</translation>
    </message>
</context>
<context>
    <name>ConnexionWalletManager</name>
    <message>
        <source>The connection id &quot;%1&quot; is not valid.</source>
        <translation>The connection id &quot;%1&quot; is not valid.</translation>
    </message>
    <message>
        <source>The passwords of the connection could not be saved: %1</source>
        <translation>The passwords of the connection could not be saved: %1</translation>
    </message>
    <message>
        <source>The connection could not be saved: %1</source>
        <translation>The connection could not be saved: %1</translation>
    </message>
    <message>
        <source>No saved connection has the id &quot;%1&quot;.</source>
        <translation>No saved connection has the id &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>The saved connection cannot be read: %1</source>
        <translation>The saved connection cannot be read: %1</translation>
    </message>
    <message>
        <source>The passwords of the connection cannot be read: %1</source>
        <translation>The passwords of the connection cannot be read: %1</translation>
    </message>
    <message>
        <source>The passwords of the connection are damaged.</source>
        <translation>The passwords of the connection are damaged.</translation>
    </message>
    <message>
        <source>The passwords of the connection could not be removed: %1</source>
        <translation>The passwords of the connection could not be removed: %1</translation>
    </message>
    <message>
        <source>The connection could not be removed.</source>
        <translation>The connection could not be removed.</translation>
    </message>
</context>
<context>
    <name>CountryChooserDialog</name>
    <message>
        <source>Choose a country</source>
        <translation>Choose a country</translation>
    </message>
    <message>
        <source>Search a country</source>
        <translation>Search for a country</translation>
    </message>
</context>
<context>
    <name>CurlClient</name>
    <message>
        <source>the answer is larger than the limit of %1 MB</source>
        <translation>the answer is larger than the limit of %1 MB</translation>
    </message>
    <message>
        <source>no answer within %1 seconds</source>
        <translation>no answer within %1 seconds</translation>
    </message>
    <message>
        <source>the transfer was cancelled</source>
        <translation>the transfer was cancelled</translation>
    </message>
    <message>
        <source>%1: %2 (error %3)</source>
        <translation>%1: %2 (error %3)</translation>
    </message>
    <message>
        <source>A transfer is already running.</source>
        <translation>A transfer is already running.</translation>
    </message>
</context>
<context>
    <name>CurrencyChooserDialog</name>
    <message>
        <source>Choose a currency</source>
        <translation>Choose a currency</translation>
    </message>
    <message>
        <source>Search a currency</source>
        <translation>Search a currency</translation>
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
    <name>CustomWidgetSynchronizer</name>
    <message>
        <source>Abort</source>
        <translation>Abort</translation>
    </message>
</context>
<context>
    <name>DBView</name>
    <message>
        <source>Sorting...</source>
        <translation>Sorting...</translation>
    </message>
    <message>
        <source>Reading...</source>
        <translation>Reading...</translation>
    </message>
    <message>
        <source>Searching...</source>
        <translation>Searching...</translation>
    </message>
</context>
<context>
    <name>DBViewCustomers</name>
    <message>
        <source>Creation</source>
        <translation>Creation</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Delivery address</translation>
    </message>
    <message>
        <source>Billing column label</source>
        <translation>Billing address</translation>
    </message>
    <message numerus="yes">
        <source>Are you sure you want to remove this customer ?</source>
        <translation>
            <numerusform>Are you sure you want to remove this customer?</numerusform>
            <numerusform>Are you sure you want to remove these %n customers?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Their account and addresses are removed, here and on the shop at the next synchronisation.</source>
        <translation>
            <numerusform>Their account and addresses are removed, here and on the shop at the next synchronisation.</numerusform>
            <numerusform>Their accounts and addresses are removed, here and on the shop at the next synchronisation.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Their %n order(s) stay, no longer linked to a customer account.</source>
        <translation>
            <numerusform>Their order stays, no longer linked to a customer account.</numerusform>
            <numerusform>Their %n orders stay, no longer linked to a customer account.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>DBViewOrders</name>
    <message numerus="yes">
        <source>Are you sure you want to remove this order ?</source>
        <translation>
            <numerusform>Are you sure you want to remove this order?</numerusform>
            <numerusform>Are you sure you want to remove these %n orders?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Its cart and addresses are removed with it, here and on the shop at the next synchronisation.</source>
        <translation>
            <numerusform>Its cart and addresses are removed with it, here and on the shop at the next synchronisation.</numerusform>
            <numerusform>Their carts and addresses are removed with them, here and on the shop at the next synchronisation.</numerusform>
        </translation>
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
    <message>
        <source>Total stock</source>
        <translation>Total stock</translation>
    </message>
    <message>
        <source>Declinaisons count</source>
        <translation>Combinations</translation>
    </message>
    <message>
        <source>Copy (%1) of product %2</source>
        <translation>Copy (%1) of product %2</translation>
    </message>
    <message>
        <source>Duplicate %1 / %2</source>
        <translation>Duplicate %1 / %2</translation>
    </message>
    <message>
        <source>Product %1: %2</source>
        <translation>Product %1: %2</translation>
    </message>
    <message numerus="yes">
        <source>Duplicate these %n products?</source>
        <translation>
            <numerusform>Duplicate this product?</numerusform>
            <numerusform>Duplicate these %n products?</numerusform>
        </translation>
    </message>
    <message>
        <source>unknown: no shop country</source>
        <translation>unknown: no shop country</translation>
    </message>
    <message>
        <source>The duplication was stopped: no product was copied.</source>
        <translation>The duplication was stopped: no product was copied.</translation>
    </message>
    <message>
        <source>it no longer exists</source>
        <translation>it no longer exists</translation>
    </message>
    <message>
        <source>Duplication</source>
        <translation>Duplicating products</translation>
    </message>
    <message numerus="yes">
        <source>Copying %n product(s)...</source>
        <translation>
            <numerusform>Copying a product...</numerusform>
            <numerusform>Copying %n products...</numerusform>
        </translation>
    </message>
    <message>
        <source>Product %1 &quot;%2&quot;: %3</source>
        <translation>Product %1 &quot;%2&quot;: %3</translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>and %n more</numerusform>
            <numerusform>and %n more</numerusform>
        </translation>
    </message>
    <message>
        <source>the product itself</source>
        <translation>the product itself</translation>
    </message>
    <message>
        <source>its names and descriptions</source>
        <translation>its names and descriptions</translation>
    </message>
    <message>
        <source>its combinations</source>
        <translation>its combinations</translation>
    </message>
    <message>
        <source>its stock</source>
        <translation>its stock</translation>
    </message>
    <message>
        <source>its characteristics</source>
        <translation>its characteristics</translation>
    </message>
    <message>
        <source>its images and files</source>
        <translation>its images and files</translation>
    </message>
    <message>
        <source>its links to categories and other records</source>
        <translation>its links to categories and other records</translation>
    </message>
    <message>
        <source>part of its records</source>
        <translation>part of its records</translation>
    </message>
    <message>
        <source>it could not be copied (%1)</source>
        <translation>it could not be copied (%1)</translation>
    </message>
    <message>
        <source>%1 could not be copied (%2)</source>
        <translation>%1 could not be copied (%2)</translation>
    </message>
    <message>
        <source>No product was duplicated (%1).</source>
        <translation>No product was duplicated (%1).</translation>
    </message>
</context>
<context>
    <name>DashboardWidget</name>
    <message>
        <source>Join the shop again</source>
        <translation>Join the shop again</translation>
    </message>
    <message>
        <source>Opération is running plese wait !</source>
        <translation>An operation is running, please wait.</translation>
    </message>
    <message>
        <source>Your shop haven&apos;t been installed on cloud !</source>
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
        <source>Server have to be updated ! click on &apos;%1&apos;</source>
        <translation>The server has to be updated: click on &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Can&apos;t communicate with server reinstall may necessary!</source>
        <translation>Cannot communicate with the server; a reinstallation may be necessary.</translation>
    </message>
    <message>
        <source>Server is locked, please retry later !</source>
        <translation>The server is locked, please try again later.</translation>
    </message>
    <message>
        <source>Project manager</source>
        <translation>Project manager</translation>
    </message>
    <message>
        <source>Products edition</source>
        <translation>Products</translation>
    </message>
    <message>
        <source>Design shop</source>
        <translation>Shop design</translation>
    </message>
    <message>
        <source>My shop</source>
        <translation>My shop</translation>
    </message>
    <message>
        <source>General</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Localization and currencies</source>
        <translation>Localization and currencies</translation>
    </message>
    <message>
        <source>Payments</source>
        <translation>Payments</translation>
    </message>
    <message>
        <source>Delivery</source>
        <translation>Delivery</translation>
    </message>
    <message>
        <source>Tax rules</source>
        <translation>Tax rules</translation>
    </message>
    <message>
        <source>Discount management</source>
        <translation>Discounts</translation>
    </message>
    <message>
        <source>Orders and customers</source>
        <translation>Orders and customers</translation>
    </message>
    <message>
        <source>Export / Statistics</source>
        <translation>Export and statistics</translation>
    </message>
    <message>
        <source>Application messages</source>
        <translation>Application messages</translation>
    </message>
    <message>
        <source>Update server</source>
        <translation>Update server</translation>
    </message>
    <message>
        <source>Synchronize</source>
        <translation>Synchronize</translation>
    </message>
    <message>
        <source>Shop dashboard</source>
        <translation>Shop dashboard</translation>
    </message>
    <message>
        <source>Server update error. Please try to repair your shop</source>
        <translation>The server could not be updated. Please try to repair your shop.</translation>
    </message>
    <message>
        <source>Server communication failed. Please try to repair your shop</source>
        <translation>Communication with the server failed. Please try to repair your shop.</translation>
    </message>
    <message>
        <source>The synchronisation did not complete.</source>
        <translation>The synchronisation did not complete.</translation>
    </message>
    <message>
        <source>The synchronisation did not complete: %1</source>
        <translation>The synchronisation did not complete: %1</translation>
    </message>
    <message>
        <source>The synchronisation completed, except: %1</source>
        <translation>The synchronisation completed, except: %1</translation>
    </message>
    <message>
        <source>You stopped the synchronisation. The next one goes on from where it stopped.</source>
        <translation>You stopped the synchronisation. The next one goes on from where it stopped.</translation>
    </message>
</context>
<context>
    <name>DateEdit</name>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>%1: %2 is outside the accepted dates, from %3 to %4. The previous date is kept.</source>
        <translation>%1: %2 is outside the accepted dates, from %3 to %4. The previous date is kept.</translation>
    </message>
</context>
<context>
    <name>DeliveryZoneIdentifier</name>
    <message>
        <source>All world</source>
        <translation>Whole world</translation>
    </message>
    <message>
        <source>Type country</source>
        <translation>Countries</translation>
    </message>
    <message>
        <source>Type mondial region</source>
        <translation>World regions</translation>
    </message>
    <message>
        <source>Undefined zone</source>
        <translation>Undefined zone</translation>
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
    <name>DemoPlaceholderMarker</name>
    <message>
        <source>&quot;%1&quot; still holds the demo shop&apos;s example: replace it with your own.</source>
        <translation>&quot;%1&quot; still holds the demo shop&apos;s example: replace it with your own.</translation>
    </message>
</context>
<context>
    <name>DemoTaxRules</name>
    <message>
        <source>Standard VAT</source>
        <translation>Standard VAT</translation>
    </message>
</context>
<context>
    <name>DeviseDisplayWidget</name>
    <message>
        <source>Iso code</source>
        <translation>ISO code</translation>
    </message>
</context>
<context>
    <name>DocumentGlobalShopParameters</name>
    <message>
        <source>The shop&apos;s country is not chosen: prices with tax can&apos;t be computed until it is (General, Shop zone).</source>
        <translation>The shop&apos;s country is not chosen: prices with tax can&apos;t be computed until it is (General, Shop zone).</translation>
    </message>
</context>
<context>
    <name>DocumentModuleProcessor</name>
    <message>
        <source>The keys of the module &quot;%1&quot; were saved by another user or on another computer: type them again in its settings on this computer. Until then the shop&apos;s server keeps the module as it is.</source>
        <translation>The keys of the module &quot;%1&quot; were saved by another user or on another computer: type them again in its settings on this computer. Until then the shop&apos;s server keeps the module as it is.</translation>
    </message>
</context>
<context>
    <name>DrawGuiElement</name>
    <message>
        <source>This text is kept for each language of the shop</source>
        <translation>This text is kept for each language of the shop</translation>
    </message>
</context>
<context>
    <name>EditCaracteristiqueDialog</name>
    <message>
        <source>Edit a attribute</source>
        <translation>Edit attribute group</translation>
    </message>
    <message>
        <source>Edit a caracteristic</source>
        <translation>Edit characteristic</translation>
    </message>
    <message>
        <source>Attribute name</source>
        <translation>Attribute group name</translation>
    </message>
    <message>
        <source>Caracteristic name</source>
        <translation>Characteristic name</translation>
    </message>
</context>
<context>
    <name>EditCaracteristiqueValueDialog</name>
    <message>
        <source>Attribute value edition</source>
        <translation>Edit attribute</translation>
    </message>
    <message>
        <source>Caracteristic value edition</source>
        <translation>Edit characteristic value</translation>
    </message>
</context>
<context>
    <name>EditCombinationDialog</name>
    <message>
        <source>Title EditCombinationDialog</source>
        <translation>Edit combination</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Price</translation>
    </message>
    <message>
        <source>Weight</source>
        <translation>Weight</translation>
    </message>
    <message>
        <source>Quantity</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>General</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Main image</source>
        <translation>Main image</translation>
    </message>
    <message>
        <source>%1: %2 on the product&apos;s price of %3 takes this combination&apos;s price to %4, below zero.</source>
        <translation>%1: %2 on the product&apos;s price of %3 takes this combination&apos;s price to %4, below zero.</translation>
    </message>
</context>
<context>
    <name>EditLanguageDialog</name>
    <message>
        <source>Edit language</source>
        <translation>Change the language</translation>
    </message>
    <message>
        <source>The shop already has this language.</source>
        <translation>The shop already has this language.</translation>
    </message>
</context>
<context>
    <name>EditModuleDialog</name>
    <message>
        <source>Label module</source>
        <translation>Name shown to your customers</translation>
    </message>
    <message>
        <source>Default module localized label</source>
        <translation>Leave empty to use the module&apos;s own name</translation>
    </message>
    <message>
        <source>%1 settings</source>
        <translation>%1 settings</translation>
    </message>
</context>
<context>
    <name>EditPresetDialog</name>
    <message>
        <source>Preset description</source>
        <translation>Click a palette to give its colours to your shop. Your display settings stay as they are.</translation>
    </message>
</context>
<context>
    <name>EditProjectNameDialog</name>
    <message>
        <source>Type new name project</source>
        <translation>New name of the project</translation>
    </message>
</context>
<context>
    <name>EditPromoCartRuleDialog</name>
    <message>
        <source>Free shipping</source>
        <translation>Free shipping</translation>
    </message>
    <message>
        <source>Discount amount</source>
        <translation>Discount</translation>
    </message>
    <message>
        <source>Discount is applied on TTC prices</source>
        <translation>The discount applies to the cart&apos;s prices including tax.</translation>
    </message>
    <message>
        <source>Discount condition</source>
        <translation>Conditions</translation>
    </message>
    <message>
        <source>Minimum cart amount to validate this discount</source>
        <translation>Minimum cart amount for the discount</translation>
    </message>
    <message>
        <source>Date activation</source>
        <translation>Validity period</translation>
    </message>
    <message>
        <source>Start promo</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>End promo</source>
        <translation>End</translation>
    </message>
    <message>
        <source>Discount code</source>
        <translation>Promo code</translation>
    </message>
    <message>
        <source>Discount code description</source>
        <translation>With a code, only customers who type it at checkout get the discount. The code is chosen when the rule is made and cannot be changed afterwards; leave it empty for a discount without code.</translation>
    </message>
    <message>
        <source>Generate code</source>
        <translation>Generate a code</translation>
    </message>
    <message>
        <source>Another rule of the shop already has this promo code.</source>
        <translation>Another rule of the shop already has this promo code.</translation>
    </message>
    <message>
        <source>Minimum cart amount</source>
        <translation>Minimum cart amount</translation>
    </message>
</context>
<context>
    <name>EditPromoCatalogRuleDialog</name>
    <message>
        <source>Discount amount</source>
        <translation>Discount</translation>
    </message>
    <message>
        <source>Discount is applied on HT prices</source>
        <translation>The discount applies to the products&apos; prices excluding tax.</translation>
    </message>
    <message>
        <source>Discount condition</source>
        <translation>Conditions</translation>
    </message>
    <message>
        <source>Date activation</source>
        <translation>Validity period</translation>
    </message>
    <message>
        <source>Start promo</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>End promo</source>
        <translation>End</translation>
    </message>
    <message>
        <source>Products selection</source>
        <translation>Discounted products</translation>
    </message>
    <message>
        <source>%1: a discount of %2 would sell &quot;%3&quot; at %4, below zero (it sells from %5). Choose a smaller discount, or leave that product out.</source>
        <translation>%1: a discount of %2 would sell &quot;%3&quot; at %4, below zero (it sells from %5). Choose a smaller discount, or leave that product out.</translation>
    </message>
</context>
<context>
    <name>EditPromoCommonDialog</name>
    <message>
        <source>You have to set valid interval</source>
        <translation>Choose a start date and an end date.</translation>
    </message>
    <message>
        <source>Percentage</source>
        <translation>Percentage</translation>
    </message>
    <message>
        <source>Fixed amount</source>
        <translation>Fixed amount</translation>
    </message>
    <message>
        <source>Discount value</source>
        <translation>Discount value</translation>
    </message>
    <message>
        <source>The promotion ends on %1, before it starts on %2: set an end after its start.</source>
        <translation>The promotion ends on %1, before it starts on %2: set an end after its start.</translation>
    </message>
</context>
<context>
    <name>EditZoneDialog</name>
    <message>
        <source>Geographic zone</source>
        <translation>Geographic zone</translation>
    </message>
    <message>
        <source>Add a country</source>
        <translation>Add a country</translation>
    </message>
    <message>
        <source>Remove the selected country</source>
        <translation>Remove the selected country</translation>
    </message>
    <message>
        <source>Country list is empty !</source>
        <translation>The country list is empty.</translation>
    </message>
    <message>
        <source>Mondial region list is empty !</source>
        <translation>Tick at least one world region.</translation>
    </message>
</context>
<context>
    <name>EditionAddressDialog</name>
    <message>
        <source>Fullname</source>
        <translation>Full name</translation>
    </message>
    <message>
        <source>Street</source>
        <translation>Street</translation>
    </message>
    <message>
        <source>City</source>
        <translation>City</translation>
    </message>
    <message>
        <source>State</source>
        <translation>State</translation>
    </message>
    <message>
        <source>Zip code</source>
        <translation>Zip code</translation>
    </message>
    <message>
        <source>Phone</source>
        <translation>Phone</translation>
    </message>
    <message numerus="yes">
        <source>&quot;%1&quot; is too long: %n characters at most.</source>
        <translation>
            <numerusform>&quot;%1&quot; is too long: %n character at most.</numerusform>
            <numerusform>&quot;%1&quot; is too long: %n characters at most.</numerusform>
        </translation>
    </message>
    <message>
        <source>The address could not be saved: %1</source>
        <translation>The address could not be saved: %1</translation>
    </message>
</context>
<context>
    <name>EditionCategoryDialog</name>
    <message>
        <source>Category edition</source>
        <translation>Edit category</translation>
    </message>
    <message>
        <source>General</source>
        <translation>General</translation>
    </message>
    <message>
        <source>SEO</source>
        <translation>SEO</translation>
    </message>
</context>
<context>
    <name>EditionShopBaseUrlDialog</name>
    <message>
        <source>Shop internet address</source>
        <translation>Shop internet address</translation>
    </message>
    <message>
        <source>The address &quot;%1&quot; is not a usable shop address: give a host name, then optionally a folder made of letters, digits, &quot;.&quot;, &quot;_&quot;, &quot;~&quot; and &quot;-&quot;.</source>
        <translation>The address &quot;%1&quot; is not a usable shop address: give a host name, then optionally a folder made of letters, digits, &quot;.&quot;, &quot;_&quot;, &quot;~&quot; and &quot;-&quot;.</translation>
    </message>
</context>
<context>
    <name>EditionStatusDialog</name>
    <message>
        <source>You can change status of the order</source>
        <translation>You can change the status of the order</translation>
    </message>
    <message>
        <source>Order invoice avalaible</source>
        <translation>Order invoice available</translation>
    </message>
    <message>
        <source>Invoice number : sample = %1</source>
        <translation>Invoice number (for example %1)</translation>
    </message>
    <message>
        <source>Confirm change order status %1</source>
        <translation>Change the order status to &quot;%1&quot;?</translation>
    </message>
    <message>
        <source>The order could not be saved: %1</source>
        <translation>The order could not be saved: %1</translation>
    </message>
</context>
<context>
    <name>EditionTaxRuleDialog</name>
    <message>
        <source>Edit the delivery zone</source>
        <translation>Edit the delivery zone</translation>
    </message>
    <message>
        <source>VAT</source>
        <translation>VAT</translation>
    </message>
    <message>
        <source>Type tax computing</source>
        <translation>How the rate is found</translation>
    </message>
    <message>
        <source>Zone already defined !</source>
        <translation>A rule already exists for this zone.</translation>
    </message>
</context>
<context>
    <name>EmailTester</name>
    <message>
        <source>email tester mail SUBJECT</source>
        <translation>Test e-mail from your shop</translation>
    </message>
    <message>
        <source>email tester mail BODY</source>
        <translation>Hello,

This test e-mail was sent by your shop with the e-mail settings you entered in Tessaline Market. If you can read it, your shop can send e-mails.
</translation>
    </message>
</context>
<context>
    <name>EmailTesterDialog</name>
    <message>
        <source>Enter a valid email. We are going to use the paratemeters you defined to send a mail.</source>
        <translation>Enter a valid e-mail address. A test e-mail will be sent to it with the settings you defined.</translation>
    </message>
    <message>
        <source>name@example.com</source>
        <translation>name@example.com</translation>
    </message>
    <message>
        <source>Sending Email tester</source>
        <translation>Send a test e-mail</translation>
    </message>
    <message>
        <source>titre envoi OK</source>
        <translation>Test e-mail sent</translation>
    </message>
    <message>
        <source>Message envoi ok</source>
        <translation>The test e-mail was sent. Check that it arrived in the recipient&apos;s mailbox.</translation>
    </message>
    <message>
        <source>titre envoi KO</source>
        <translation>Test e-mail not sent</translation>
    </message>
    <message>
        <source>Error envoie msg.
-------------------
</source>
        <translation>The test e-mail could not be sent.
-------------------
</translation>
    </message>
    <message>
        <source>Timeout delay :%1</source>
        <translation>The shop&apos;s server did not answer within %1 seconds.</translation>
    </message>
</context>
<context>
    <name>EncryptedPassword</name>
    <message>
        <source>The stored key of the passwords is damaged.</source>
        <translation>The stored key of the passwords is damaged.</translation>
    </message>
    <message>
        <source>This password was saved by another user or on another computer; enter it again.</source>
        <translation>This password was saved by another user or on another computer; enter it again.</translation>
    </message>
    <message>
        <source>The password could not be encrypted.</source>
        <translation>The password could not be encrypted.</translation>
    </message>
</context>
<context>
    <name>EntityRuleTaxSettings</name>
    <message>
        <source>Collision beetween zone !</source>
        <translation>Two rules cover the same zone.</translation>
    </message>
</context>
<context>
    <name>FTPCurl</name>
    <message>
        <source>The FTP server &quot;%1&quot; (port %2) is not a valid host name or address.</source>
        <translation>The FTP server &quot;%1&quot; (port %2) is not a valid host name or address.</translation>
    </message>
    <message>
        <source>The FTP folder &quot;%1&quot; is not allowed: use a plain path without &quot;..&quot;.</source>
        <translation>The FTP folder &quot;%1&quot; is not allowed: use a plain path without &quot;..&quot;.</translation>
    </message>
    <message>
        <source>No FTP server is set.</source>
        <translation>No FTP server is set.</translation>
    </message>
    <message>
        <source>The FTP path &quot;%1&quot; is not allowed: use a plain path without &quot;..&quot;.</source>
        <translation>The FTP path &quot;%1&quot; is not allowed: use a plain path without &quot;..&quot;.</translation>
    </message>
    <message>
        <source>The file %1 can&apos;t be read: %2</source>
        <translation>The file %1 can&apos;t be read: %2</translation>
    </message>
    <message>
        <source>The FTP path &quot;%1&quot; does not name a file.</source>
        <translation>The FTP path &quot;%1&quot; does not name a file.</translation>
    </message>
    <message>
        <source>FTP upload of %1</source>
        <translation>FTP upload of %1</translation>
    </message>
    <message>
        <source>FTP read of %1</source>
        <translation>FTP read of %1</translation>
    </message>
    <message>
        <source>FTP listing of %1</source>
        <translation>FTP listing of %1</translation>
    </message>
    <message>
        <source>FTP removal of %1</source>
        <translation>FTP removal of %1</translation>
    </message>
    <message>
        <source>FTP renaming of %1</source>
        <translation>FTP renaming of %1</translation>
    </message>
</context>
<context>
    <name>FacetSettingsWidget</name>
    <message>
        <source>Display for facet search</source>
        <translation>Show in the shop&apos;s search filters</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
</context>
<context>
    <name>FileHtaccessRoot</name>
    <message>
        <source>The shop&apos;s internet address holds a space or a line break: correct it before generating the server files.</source>
        <translation>The shop&apos;s internet address holds a space or a line break: correct it before generating the server files.</translation>
    </message>
    <message>
        <source>The path of the shop&apos;s internet address &quot;%1&quot; holds &quot;..&quot;: correct it before generating the server files.</source>
        <translation>The path of the shop&apos;s internet address &quot;%1&quot; holds &quot;..&quot;: correct it before generating the server files.</translation>
    </message>
    <message>
        <source>The path of the shop&apos;s internet address &quot;%1&quot; holds &quot;%2&quot;: only letters, digits, &quot;-&quot;, &quot;_&quot;, &quot;.&quot;, &quot;~&quot; and &quot;/&quot; are allowed.</source>
        <translation>The path of the shop&apos;s internet address &quot;%1&quot; holds &quot;%2&quot;: only letters, digits, &quot;-&quot;, &quot;_&quot;, &quot;.&quot;, &quot;~&quot; and &quot;/&quot; are allowed.</translation>
    </message>
</context>
<context>
    <name>FinalShopCheckupDialog</name>
    <message>
        <source>Your shop not ready to synchronize
Please read following advices</source>
        <translation>Your shop is not ready to be synchronised.
Please read the following advice.</translation>
    </message>
</context>
<context>
    <name>FinalShopCheckupHelper</name>
    <message>
        <source>Checkup:Shop email have to be filled in order to receive email</source>
        <translation>Fill in the shop&apos;s contact e-mail address (General) so that you receive e-mails.</translation>
    </message>
    <message>
        <source>Checkup:No payments defined !</source>
        <translation>Add at least one payment method (Payments) before synchronizing.</translation>
    </message>
    <message>
        <source>The password of the shop&apos;s SMTP server was saved by another user or on another computer: type it again in the e-mail settings on this computer. Until then the shop&apos;s server keeps its e-mail settings as they are.</source>
        <translation>The password of the shop&apos;s SMTP server was saved by another user or on another computer: type it again in the e-mail settings on this computer. Until then the shop&apos;s server keeps its e-mail settings as they are.</translation>
    </message>
</context>
<context>
    <name>ForeignKeyWalker</name>
    <message>
        <source>The table %1 has a key %2 on the table %3, which the model does not declare.</source>
        <translation>The table %1 has a key %2 on the table %3, which the model does not declare.</translation>
    </message>
    <message>
        <source>The keys of these tables make a cycle, so no table can come before the others: %1.</source>
        <translation>The keys of these tables make a cycle, so no table can come before the others: %1.</translation>
    </message>
    <message>
        <source>The rows %1 of the table %2 are their own parents through their keys.</source>
        <translation>The rows %1 of the table %2 are their own parents through their keys.</translation>
    </message>
    <message>
        <source>%1 %2: %3 → %4 %5, which does not exist</source>
        <translation>%1 %2: %3 → %4 %5, which does not exist</translation>
    </message>
    <message>
        <source>%1 %2: %3 names no row of %4, which the row belongs to</source>
        <translation>%1 %2: %3 names no row of %4, which the row belongs to</translation>
    </message>
</context>
<context>
    <name>Form</name>
    <message>
        <source>Invalid value</source>
        <translation>Invalid value</translation>
    </message>
</context>
<context>
    <name>FormCategory</name>
    <message>
        <source>Category name long label</source>
        <translation>Category name</translation>
    </message>
</context>
<context>
    <name>FormDeclinaison</name>
    <message>
        <source>Default declinaison long label</source>
        <translation>Default combination</translation>
    </message>
    <message>
        <source>Weigh impact long label</source>
        <translation>Weight impact</translation>
    </message>
    <message>
        <source>label price impact</source>
        <translation>Price impact</translation>
    </message>
    <message>
        <source>label price impact HT</source>
        <translation>Price impact (tax excl.)</translation>
    </message>
    <message>
        <source>label price impact TTC</source>
        <translation>Price impact (tax incl.)</translation>
    </message>
    <message numerus="yes">
        <source>%1: enter a weight from -%2 to %2 with at most %n decimal(s).</source>
        <translation>
            <numerusform>%1: enter a weight from -%2 to %2 with at most %n decimal.</numerusform>
            <numerusform>%1: enter a weight from -%2 to %2 with at most %n decimals.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1: enter an amount from -%2 to %2 or a percentage from -1000% to 1000%, with at most %n decimal(s).</source>
        <translation>
            <numerusform>%1: enter an amount from -%2 to %2 or a percentage from -1000% to 1000%, with at most %n decimal.</numerusform>
            <numerusform>%1: enter an amount from -%2 to %2 or a percentage from -1000% to 1000%, with at most %n decimals.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FormDocument</name>
    <message>
        <source>Category name long label</source>
        <translation>Category name</translation>
    </message>
    <message>
        <source>Meta title long label</source>
        <translation>Meta title</translation>
    </message>
    <message>
        <source>Meta description long label</source>
        <translation>Meta description</translation>
    </message>
</context>
<context>
    <name>FormProduct</name>
    <message>
        <source>Quantity long label</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>Meta title long label</source>
        <translation>Meta title</translation>
    </message>
    <message>
        <source>Meta description long label</source>
        <translation>Meta description</translation>
    </message>
    <message>
        <source>Product name long label</source>
        <translation>Product name</translation>
    </message>
    <message>
        <source>Product name short label</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Summary long label</source>
        <translation>Summary</translation>
    </message>
    <message>
        <source>Description long label</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Availability long label</source>
        <translation>When out of stock</translation>
    </message>
    <message>
        <source>Url rewriting long label</source>
        <translation>Friendly URL</translation>
    </message>
    <message>
        <source>Delivery Width long label</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>Delivery height long label</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>Delivery depth long label</source>
        <translation>Depth</translation>
    </message>
    <message>
        <source>Delivery weight long label</source>
        <translation>Weight</translation>
    </message>
    <message>
        <source>Reference long label</source>
        <translation>Reference</translation>
    </message>
    <message>
        <source>Reference short label</source>
        <translation>Reference</translation>
    </message>
    <message>
        <source>label Amount</source>
        <translation>Price</translation>
    </message>
    <message>
        <source>label Amount HT</source>
        <translation>Price (tax excl.)</translation>
    </message>
    <message>
        <source>label Amount TTC</source>
        <translation>Price (tax incl.)</translation>
    </message>
    <message>
        <source>(no name in this language)</source>
        <translation>(no name in this language)</translation>
    </message>
    <message>
        <source>%1: enter an amount from 0 to %2 with at most %3 decimals. A price below zero can&apos;t be sold.</source>
        <translation>%1: enter an amount from 0 to %2 with at most %3 decimals. A price below zero can&apos;t be sold.</translation>
    </message>
    <message>
        <source>%1: enter a whole amount from %2 to %3: the currency %4 has no decimals.</source>
        <translation>%1: enter a whole amount from %2 to %3: the currency %4 has no decimals.</translation>
    </message>
    <message numerus="yes">
        <source>%1: enter an amount from %2 to %3 with at most %n decimal(s) of the currency %4.</source>
        <translation>
            <numerusform>%1: enter an amount from %2 to %3 with at most %n decimal of the currency %4.</numerusform>
            <numerusform>%1: enter an amount from %2 to %3 with at most %n decimals of the currency %4.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FrameDashboard</name>
    <message>
        <source>message Developpement In Progress</source>
        <translation>This feature is still being developed.</translation>
    </message>
    <message>
        <source>This part of the application is not available yet.</source>
        <translation>This part of the application is not available yet.</translation>
    </message>
</context>
<context>
    <name>FrameEditOneProduct</name>
    <message>
        <source>Previous</source>
        <translation>Previous</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>#bouton active combinations</source>
        <translation>Activate combinations</translation>
    </message>
    <message>
        <source>Prices</source>
        <translation>Prices</translation>
    </message>
    <message>
        <source>SEO tab title</source>
        <translation>SEO</translation>
    </message>
    <message>
        <source>Activate combinations</source>
        <translation>Activate combinations</translation>
    </message>
    <message>
        <source>Edit combinations</source>
        <translation>Edit combinations</translation>
    </message>
    <message>
        <source>Untitled product</source>
        <translation>Untitled product</translation>
    </message>
    <message>
        <source>New product</source>
        <translation>New product</translation>
    </message>
    <message>
        <source>The product could not be saved.</source>
        <translation>The product could not be saved.</translation>
    </message>
    <message>
        <source>Save changes before quit ?</source>
        <translation>Save changes before leaving the product?</translation>
    </message>
    <message>
        <source>The images of a combination could not be saved.</source>
        <translation>The images of a combination could not be saved.</translation>
    </message>
    <message>
        <source>The product could not be saved. %1 Your changes are still here: save them again once the other program has finished.</source>
        <translation>The product could not be saved. %1 Your changes are still here: save them again once the other program has finished.</translation>
    </message>
    <message>
        <source>This product was changed outside this window (by another program or a synchronisation) while you edited it: what is shown is not what is saved. Save writes what is shown; close without saving and open the product again to see what is saved.</source>
        <translation>This product was changed outside this window (by another program or a synchronisation) while you edited it: what is shown is not what is saved. Save writes what is shown; close without saving and open the product again to see what is saved.</translation>
    </message>
</context>
<context>
    <name>FrameEditionClientsCommandes</name>
    <message>
        <source>View orders</source>
        <translation>View orders</translation>
    </message>
    <message>
        <source>View customers</source>
        <translation>View customers</translation>
    </message>
    <message>
        <source>Customers list</source>
        <translation>Customers</translation>
    </message>
    <message>
        <source>Orders list</source>
        <translation>Orders</translation>
    </message>
</context>
<context>
    <name>FrameEditionCustomer</name>
    <message>
        <source>View customer %1</source>
        <translation>Customer %1</translation>
    </message>
</context>
<context>
    <name>FrameEditionOrder</name>
    <message>
        <source>View order %1</source>
        <translation>Order %1</translation>
    </message>
</context>
<context>
    <name>FrameEditionPayments</name>
    <message>
        <source>The payment settings could not be saved. Leave without saving them?</source>
        <translation>The payment settings could not be saved. Leave without saving them?</translation>
    </message>
</context>
<context>
    <name>FrameEditionPersonalisation</name>
    <message>
        <source>%1

Leave without it? The stock threshold stays as it was stored.</source>
        <translation>%1

Leave without it? The stock threshold stays as it was stored.</translation>
    </message>
</context>
<context>
    <name>FrameEditionProducts</name>
    <message>
        <source>Add product</source>
        <translation>Add product</translation>
    </message>
    <message>
        <source>Edit attributes</source>
        <translation>Edit attributes</translation>
    </message>
    <message>
        <source>Remove selected products</source>
        <translation>Remove selected products</translation>
    </message>
    <message>
        <source>Duplicate selected products</source>
        <translation>Duplicate selected products</translation>
    </message>
    <message>
        <source>Edit selected products</source>
        <translation>Edit selected products</translation>
    </message>
    <message>
        <source>Edit categories</source>
        <translation>Edit categories</translation>
    </message>
    <message>
        <source>Edit caracteristics</source>
        <translation>Edit characteristics</translation>
    </message>
    <message>
        <source>Categories description</source>
        <translation>Create and arrange the categories in which your shop presents its products.</translation>
    </message>
</context>
<context>
    <name>FrameEditionReglesFraisPort</name>
    <message>
        <source>The delivery settings could not be saved. Leave without saving them?</source>
        <translation>The delivery settings could not be saved. Leave without saving them?</translation>
    </message>
</context>
<context>
    <name>FrameEditionReglesPromotion</name>
    <message>
        <source>The promotions could not be saved. Leave without saving them?</source>
        <translation>The promotions could not be saved. Leave without saving them?</translation>
    </message>
    <message>
        <source>Leave without it? The days stay as they were stored.</source>
        <translation>Leave without it? The days stay as they were stored.</translation>
    </message>
</context>
<context>
    <name>FrameEditionTaxes</name>
    <message>
        <source>The default tax rule and the price display could not be saved. Leave without saving them?</source>
        <translation>The default tax rule and the price display could not be saved. Leave without saving them?</translation>
    </message>
</context>
<context>
    <name>FrameGeneral</name>
    <message>
        <source>The general settings could not be saved (%1). Leave without saving them?</source>
        <translation>The general settings could not be saved (%1). Leave without saving them?</translation>
    </message>
</context>
<context>
    <name>FrameTraductionMessages</name>
    <message>
        <source>the messages of %1 can&apos;t be stored</source>
        <translation>the messages of %1 can&apos;t be stored</translation>
    </message>
    <message>
        <source>the shop&apos;s documents can&apos;t be read</source>
        <translation>the shop&apos;s documents can&apos;t be read</translation>
    </message>
    <message>
        <source>the messages of %1 can&apos;t be removed</source>
        <translation>the messages of %1 can&apos;t be removed</translation>
    </message>
    <message>
        <source>The messages could not be saved (%1). Your changes are still here, not saved.</source>
        <translation>The messages could not be saved (%1). Your changes are still here, not saved.</translation>
    </message>
    <message>
        <source>The messages could not be saved. Leave without saving them?</source>
        <translation>The messages could not be saved. Leave without saving them?</translation>
    </message>
    <message>
        <source>Save changes before quit ?</source>
        <translation>Save your changes before leaving?</translation>
    </message>
</context>
<context>
    <name>GenCodeManager</name>
    <message>
        <source>the shop&apos;s module settings can&apos;t be read</source>
        <translation>the shop&apos;s module settings can&apos;t be read</translation>
    </message>
    <message>
        <source>the settings of the module %1 can&apos;t be read</source>
        <translation>the settings of the module %1 can&apos;t be read</translation>
    </message>
</context>
<context>
    <name>GeneratedResourceFileManager</name>
    <message>
        <source>The server files can&apos;t be generated: no open shop to generate from.</source>
        <translation>The server files can&apos;t be generated: no open shop to generate from.</translation>
    </message>
    <message>
        <source>The server files can&apos;t be generated: %1</source>
        <translation>The server files can&apos;t be generated: %1</translation>
    </message>
    <message>
        <source>no folder given</source>
        <translation>no folder given</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 is not a folder</translation>
    </message>
    <message>
        <source>the folder %1 can&apos;t be created</source>
        <translation>the folder %1 can&apos;t be created</translation>
    </message>
    <message>
        <source>no temporary folder can be made beside %1</source>
        <translation>no temporary folder can be made beside %1</translation>
    </message>
    <message>
        <source>the file path &quot;%1&quot; is not a relative path inside the folder</source>
        <translation>the file path &quot;%1&quot; is not a relative path inside the folder</translation>
    </message>
    <message>
        <source>the file %1 is generated twice</source>
        <translation>the file %1 is generated twice</translation>
    </message>
    <message>
        <source>the file %1 can&apos;t be built (%2)</source>
        <translation>the file %1 can&apos;t be built (%2)</translation>
    </message>
    <message>
        <source>the file %1 can&apos;t be written</source>
        <translation>the file %1 can&apos;t be written</translation>
    </message>
    <message>
        <source>the folder %1 can&apos;t be replaced</source>
        <translation>the folder %1 can&apos;t be replaced</translation>
    </message>
</context>
<context>
    <name>HTTPCurl</name>
    <message>
        <source>The request header &quot;%1&quot; is not valid.</source>
        <translation>The request header &quot;%1&quot; is not valid.</translation>
    </message>
    <message>
        <source>The address &quot;%1&quot; is not a valid http:// or https:// address.</source>
        <translation>The address &quot;%1&quot; is not a valid http:// or https:// address.</translation>
    </message>
    <message>
        <source>%1: the server answered with HTTP status %2</source>
        <translation>%1: the server answered with HTTP status %2</translation>
    </message>
</context>
<context>
    <name>HelpSlideShow</name>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Previous</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>Finish</translation>
    </message>
</context>
<context>
    <name>ImageResourceButton</name>
    <message>
        <source>The file &quot;%1&quot; does not exist.</source>
        <translation>The file &quot;%1&quot; does not exist.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; cannot be read.</source>
        <translation>The file &quot;%1&quot; cannot be read.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is not an image.</source>
        <translation>The file &quot;%1&quot; is not an image.</translation>
    </message>
    <message>
        <source>PNG images are not accepted here: &quot;%1&quot;.</source>
        <translation>PNG images are not accepted here: &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>File refused</source>
        <translation>File refused</translation>
    </message>
    <message numerus="yes">
        <source>%n image(s)</source>
        <translation>
            <numerusform>%n image</numerusform>
            <numerusform>%n images</numerusform>
        </translation>
    </message>
    <message>
        <source>Click to add images</source>
        <translation>Click to add images</translation>
    </message>
    <message>
        <source>Click to add files</source>
        <translation>Click to add files</translation>
    </message>
    <message>
        <source>Images (*.jpg *.jpeg *.png *.gif *.webp *.bmp)</source>
        <translation>Images (*.jpg *.jpeg *.png *.gif *.webp *.bmp)</translation>
    </message>
    <message>
        <source>Choose files</source>
        <translation>Choose files</translation>
    </message>
    <message>
        <source>Replace...</source>
        <translation>Replace...</translation>
    </message>
    <message>
        <source>Add...</source>
        <translation>Add...</translation>
    </message>
    <message>
        <source>Make main image</source>
        <translation>Make main image</translation>
    </message>
    <message>
        <source>Move first</source>
        <translation>Move first</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
</context>
<context>
    <name>InputValidator</name>
    <message>
        <source>The value entered is not valid.</source>
        <translation>The value entered is not valid.</translation>
    </message>
    <message>
        <source>The text contains an invalid character (an unpaired UTF-16 surrogate). Remove it or type the text again.</source>
        <translation>The text contains an invalid character (an unpaired UTF-16 surrogate). Remove it or type the text again.</translation>
    </message>
    <message numerus="yes">
        <source>Enter between %1 and %n character(s).</source>
        <translation>
            <numerusform>Enter between %1 and %n character.</numerusform>
            <numerusform>Enter between %1 and %n characters.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Enter at most %n character(s).</source>
        <translation>
            <numerusform>Enter at most %n character.</numerusform>
            <numerusform>Enter at most %n characters.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Enter a number from %1 to %2 with at most %n decimal(s).</source>
        <translation>
            <numerusform>Enter a number from %1 to %2 with at most %n decimal.</numerusform>
            <numerusform>Enter a number from %1 to %2 with at most %n decimals.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Enter %1 to %n letter(s) or digit(s).</source>
        <translation>
            <numerusform>Enter %1 to %n letter or digit.</numerusform>
            <numerusform>Enter %1 to %n letters or digits.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Enter %1 to %n letter(s), digit(s) or character(s) among &quot;%2&quot;.</source>
        <translation>
            <numerusform>Enter %1 to %n letter, digit or character among &quot;%2&quot;.</numerusform>
            <numerusform>Enter %1 to %n letters, digits or characters among &quot;%2&quot;.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1: enter a whole number from %2 to %3.</source>
        <translation>%1: enter a whole number from %2 to %3.</translation>
    </message>
    <message numerus="yes">
        <source>%1: enter a number from %2 to %3 with at most %n decimal(s).</source>
        <translation>
            <numerusform>%1: enter a number from %2 to %3 with at most %n decimal.</numerusform>
            <numerusform>%1: enter a number from %2 to %3 with at most %n decimals.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>InputValidatorUtils</name>
    <message>
        <source>This field cannot be empty.</source>
        <translation>This field cannot be empty.</translation>
    </message>
    <message>
        <source>The value entered is not valid.</source>
        <translation>The value entered is not valid.</translation>
    </message>
    <message>
        <source>This is not an e-mail address: enter a complete one, such as name@example.com.</source>
        <translation>This is not an e-mail address: enter a complete one, such as name@example.com.</translation>
    </message>
    <message numerus="yes">
        <source>Enter between %1 and %n character(s).</source>
        <translation>
            <numerusform>Enter between %1 and %n character.</numerusform>
            <numerusform>Enter between %1 and %n characters.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ItemManagementLayout</name>
    <message>
        <source>Add</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
</context>
<context>
    <name>LangChooserDialog</name>
    <message>
        <source>Choose a language</source>
        <translation>Choose a language</translation>
    </message>
    <message>
        <source>Search a language</source>
        <translation>Search a language</translation>
    </message>
</context>
<context>
    <name>LanguageWidgetItem</name>
    <message>
        <source>Iso code</source>
        <translation>ISO code</translation>
    </message>
</context>
<context>
    <name>ListProjectDelegate</name>
    <message>
        <source>Shop no installed !</source>
        <translation>Shop not installed</translation>
    </message>
    <message>
        <source>No infos available ...</source>
        <translation>No information available</translation>
    </message>
</context>
<context>
    <name>ListWidgetRemovableItem</name>
    <message>
        <source>Confirm remove recent projet entry ?</source>
        <translation>Remove this project from the recent list?</translation>
    </message>
    <message>
        <source>Can&apos;t rename project to %1</source>
        <translation>The project cannot be renamed to %1.</translation>
    </message>
    <message>
        <source>Remove project name from list</source>
        <translation>Remove from the list</translation>
    </message>
    <message>
        <source>Edit project name</source>
        <translation>Rename the project</translation>
    </message>
</context>
<context>
    <name>LocalSqlDatabase</name>
    <message>
        <source>The folder %1 does not exist.</source>
        <translation>The folder %1 does not exist.</translation>
    </message>
    <message>
        <source>%1 is not a database file.</source>
        <translation>%1 is not a database file.</translation>
    </message>
    <message>
        <source>%1 is not a database file: it was left unchanged.</source>
        <translation>%1 is not a database file: it was left unchanged.</translation>
    </message>
    <message>
        <source>The database file %1 is missing.</source>
        <translation>The database file %1 is missing.</translation>
    </message>
    <message>
        <source>The project folder %1 is read-only: the database can&apos;t be opened for writing.</source>
        <translation>The project folder %1 is read-only: the database can&apos;t be opened for writing.</translation>
    </message>
    <message>
        <source>The database %1 can&apos;t be opened: %2</source>
        <translation>The database %1 can&apos;t be opened: %2</translation>
    </message>
    <message>
        <source>The database %1 is damaged (%2): it was left unchanged.</source>
        <translation>The database %1 is damaged (%2): it was left unchanged.</translation>
    </message>
    <message>
        <source>No open database to update.</source>
        <translation>No open database to update.</translation>
    </message>
    <message>
        <source>The database can&apos;t be updated: %1</source>
        <translation>The database can&apos;t be updated: %1</translation>
    </message>
    <message>
        <source>The database structure can&apos;t be updated: %1</source>
        <translation>The database structure can&apos;t be updated: %1</translation>
    </message>
    <message>
        <source>The table %1 has no row id column and can&apos;t be updated.</source>
        <translation>The table %1 has no row id column and can&apos;t be updated.</translation>
    </message>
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
    <message>
        <source>Checking the database of %1 for damage...

This program did not close it cleanly on this computer (it is a copy, a restored backup, or the program was stopped): its whole file is read once before it is opened.</source>
        <translation>Checking the database of %1 for damage...

This program did not close it cleanly on this computer (it is a copy, a restored backup, or the program was stopped): its whole file is read once before it is opened.</translation>
    </message>
    <message>
        <source>Opening the project</source>
        <translation>Opening the project</translation>
    </message>
    <message>
        <source>Building the keyword search index...

The project has none yet: it is built once, then kept up to date.</source>
        <translation>Building the keyword search index...

The project has none yet: it is built once, then kept up to date.</translation>
    </message>
    <message>
        <source>The check of the database was stopped.</source>
        <translation>The check of the database was stopped.</translation>
    </message>
    <message>
        <source>The building of the keyword search index was stopped.</source>
        <translation>The building of the keyword search index was stopped.</translation>
    </message>
    <message>
        <source>The database %1 can&apos;t be marked as a copy to make: %2</source>
        <translation>The database %1 can&apos;t be marked as a copy to make: %2</translation>
    </message>
    <message>
        <source>The database can&apos;t be read: %1</source>
        <translation>The database can&apos;t be read: %1</translation>
    </message>
    <message>
        <source>Closing the project</source>
        <translation>Closing the project</translation>
    </message>
    <message>
        <source>Writing the last changes into the database file...</source>
        <translation>Writing the last changes into the database file...</translation>
    </message>
    <message>
        <source>Preparing the lists&apos; sort order...</source>
        <translation>Preparing the lists&apos; sort order...</translation>
    </message>
    <message>
        <source>The preparing of the lists&apos; sort order was stopped.</source>
        <translation>The preparing of the lists&apos; sort order was stopped.</translation>
    </message>
    <message>
        <source>The database %1 was written by a later version of the program, in file format %2. This version reads file formats up to %3: open the project with a later version.</source>
        <translation>The database %1 was written by a later version of the program, in file format %2. This version reads file formats up to %3: open the project with a later version.</translation>
    </message>
    <message>
        <source>The database %1 was written by a later version of the program, in file format %2. This version (%3) reads file formats up to %4: open the project with a later version.</source>
        <translation>The database %1 was written by a later version of the program, in file format %2. This version (%3) reads file formats up to %4: open the project with a later version.</translation>
    </message>
    <message>
        <source>Indexing the lists&apos; columns...</source>
        <translation>Indexing the lists&apos; columns...</translation>
    </message>
    <message>
        <source>The indexing of the lists&apos; columns was stopped.</source>
        <translation>The indexing of the lists&apos; columns was stopped.</translation>
    </message>
    <message>
        <source>Building the keyword search index again...

The search now finds words typed without their accents: the index is built again once, then kept up to date.</source>
        <translation>Building the keyword search index again...

The search now finds words typed without their accents: the index is built again once, then kept up to date.</translation>
    </message>
    <message>
        <source>Recording the changes another program made to the project...</source>
        <translation>Recording the changes another program made to the project...</translation>
    </message>
    <message>
        <source>The recording of the changes another program made was stopped.</source>
        <translation>The recording of the changes another program made was stopped.</translation>
    </message>
    <message>
        <source>Updating the keyword search index with the texts another program wrote...</source>
        <translation>Updating the keyword search index with the texts another program wrote...</translation>
    </message>
    <message>
        <source>The updating of the keyword search index was stopped.</source>
        <translation>The updating of the keyword search index was stopped.</translation>
    </message>
    <message>
        <source>The disk holding the project is full: free some space on it, then open the project again. Nothing was lost or half-written.</source>
        <translation>The disk holding the project is full: free some space on it, then open the project again. Nothing was lost or half-written.</translation>
    </message>
</context>
<context>
    <name>LocalisationTools</name>
    <message>
        <source>Preferences</source>
        <translation>Preferences</translation>
    </message>
</context>
<context>
    <name>LocalizerToolWidget</name>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Messages</source>
        <translation>Messages</translation>
    </message>
    <message>
        <source>Search a message</source>
        <translation>Search a message</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>Default text</source>
        <translation>Default text</translation>
    </message>
    <message>
        <source>Reference text</source>
        <translation>English text</translation>
    </message>
    <message>
        <source>Your text</source>
        <translation>Your text</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>All messages</source>
        <translation>All messages</translation>
    </message>
</context>
<context>
    <name>LongWorkProgress</name>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Stopping...</source>
        <translation>Stopping...</translation>
    </message>
</context>
<context>
    <name>MailServerSettingsPush</name>
    <message>
        <source>The shop&apos;s server did not get its new e-mail settings: %1</source>
        <translation>The shop&apos;s server did not get its new e-mail settings: %1</translation>
    </message>
    <message>
        <source>the project is not connected to a server.</source>
        <translation>the project is not connected to a server.</translation>
    </message>
    <message>
        <source>the server connection of the project can&apos;t be read from the wallet: %1</source>
        <translation>the server connection of the project can&apos;t be read from the wallet: %1</translation>
    </message>
    <message>
        <source>Sending the e-mail settings to the shop&apos;s server</source>
        <translation>Sending the e-mail settings to the shop&apos;s server</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Import a Prestashop shop</source>
        <translation>Import a PrestaShop shop</translation>
    </message>
    <message>
        <source>Advanced operations</source>
        <translation>Advanced operations</translation>
    </message>
    <message>
        <source>Open or create a project to import a shop into.</source>
        <translation>Open or create a project to import a shop into.</translation>
    </message>
</context>
<context>
    <name>MainWindowMenuUtils</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Display</source>
        <translation>&amp;Display</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>&amp;Tools</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>Debug log</source>
        <translation>Debug log</translation>
    </message>
    <message>
        <source>Log file: %1</source>
        <translation>Log file: %1</translation>
    </message>
    <message>
        <source>&amp;Preferences...</source>
        <translation>&amp;Preferences...</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>&amp;About</translation>
    </message>
    <message>
        <source>About %1</source>
        <translation>About %1</translation>
    </message>
    <message>
        <source>%1
Version %2 (%3)
%4</source>
        <translation>%1
Version %2 (%3)
%4</translation>
    </message>
    <message>
        <source>Credits</source>
        <translation>Credits</translation>
    </message>
    <message>
        <source>Built with Qt %1 (LGPL-3), SQLite (public domain), libcurl (curl licence) and QuaZip (LGPL-2.1).
Font: Open Sans (Apache License 2.0).
Icons: Adwaita icon theme (CC-BY-SA-3.0 or LGPL-3).</source>
        <translation>Built with Qt %1 (LGPL-3), SQLite (public domain), libcurl (curl licence) and QuaZip (LGPL-2.1).
Font: Open Sans (Apache License 2.0).
Icons: Adwaita icon theme (CC-BY-SA-3.0 or LGPL-3).</translation>
    </message>
    <message>
        <source>Change log</source>
        <translation>Change log</translation>
    </message>
    <message>
        <source>Version %1: no change log is available.</source>
        <translation>Version %1: no change log is available.</translation>
    </message>
    <message>
        <source>Visit the product web site</source>
        <translation>Visit the product web site</translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation>Check for updates</translation>
    </message>
</context>
<context>
    <name>ManagementCategoriesDialog</name>
    <message>
        <source>Title management categories</source>
        <translation>Categories</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>The categories could not be saved; nothing was changed.</source>
        <translation>The categories could not be saved; nothing was changed.</translation>
    </message>
    <message>
        <source>Categories concerned: %1</source>
        <translation>Categories concerned: %1</translation>
    </message>
    <message>
        <source>The removal was stopped; nothing was changed.</source>
        <translation>The removal was stopped; nothing was changed.</translation>
    </message>
</context>
<context>
    <name>MarketLocalizerToolWidget</name>
    <message>
        <source>{{shop_name}} mail variables info</source>
        <translation>the name of the shop</translation>
    </message>
    <message>
        <source>Order variable infos</source>
        <translation>Order</translation>
    </message>
    <message>
        <source>{{fullname}} mail variables info</source>
        <translation>the customer&apos;s first and last name</translation>
    </message>
    <message>
        <source>{{cart_content}} mail variables info</source>
        <translation>the products ordered, with their quantities and prices</translation>
    </message>
    <message>
        <source>{{num_order}} mail variables info</source>
        <translation>the order number</translation>
    </message>
    <message>
        <source>{{amount}} mail variables info</source>
        <translation>the order&apos;s total amount, with its currency</translation>
    </message>
    <message>
        <source>{{order_statut_name}} mail variables info</source>
        <translation>the order&apos;s new status</translation>
    </message>
    <message>
        <source>{{extra_infos_vendor}} mail variables info</source>
        <translation>the message you wrote for the customer with the status change</translation>
    </message>
    <message>
        <source>Cheque variable infos</source>
        <translation>Payment by cheque</translation>
    </message>
    <message>
        <source>{{check_account_owner}} mail variables info</source>
        <translation>to whom the cheque is payable</translation>
    </message>
    <message>
        <source>{{check_postal_address}} mail variables info</source>
        <translation>where to send the cheque</translation>
    </message>
    <message>
        <source>Wire variable infos</source>
        <translation>Payment by bank transfer</translation>
    </message>
    <message>
        <source>{{wire_account_identifier}} mail variables info</source>
        <translation>the account number (IBAN) to transfer to</translation>
    </message>
    <message>
        <source>{{wire_bank_address}} mail variables info</source>
        <translation>the bank&apos;s name and address (BIC)</translation>
    </message>
    <message>
        <source>{{wire_account_owner}} mail variables info</source>
        <translation>the account holder</translation>
    </message>
    <message>
        <source>{{link_reset_password}} mail variables info</source>
        <translation>the link with which the customer chooses a new password</translation>
    </message>
    <message>
        <source>Info mail variables</source>
        <translation>Words replaced in the e-mails</translation>
    </message>
    <message>
        <source>Customer mails subject</source>
        <translation>Customer e-mails: subjects</translation>
    </message>
    <message>
        <source>Customer mails body</source>
        <translation>Customer e-mails: texts</translation>
    </message>
    <message>
        <source>Vendor mails subject</source>
        <translation>Your e-mails: subjects</translation>
    </message>
    <message>
        <source>Vendor mails body</source>
        <translation>Your e-mails: texts</translation>
    </message>
</context>
<context>
    <name>ModuleDelivery</name>
    <message>
        <source>Description Classic deliver</source>
        <translation>Delivery with fees set for each zone.</translation>
    </message>
    <message>
        <source>Label Classic delivery</source>
        <translation>Standard delivery</translation>
    </message>
</context>
<context>
    <name>ModuleTaxRule</name>
    <message>
        <source>Description tax rule</source>
        <translation>Tax rates applied according to the delivery zone.</translation>
    </message>
    <message>
        <source>Label tax rule default</source>
        <translation>Tax rule</translation>
    </message>
</context>
<context>
    <name>MondialZoneDefinition</name>
    <message>
        <source>European Union</source>
        <translation>European Union</translation>
    </message>
    <message>
        <source>Europe outside the European Union</source>
        <translation>Europe outside the European Union</translation>
    </message>
    <message>
        <source>North America</source>
        <translation>North America</translation>
    </message>
    <message>
        <source>Central America</source>
        <translation>Central America</translation>
    </message>
    <message>
        <source>Caribbean</source>
        <translation>Caribbean</translation>
    </message>
    <message>
        <source>South America</source>
        <translation>South America</translation>
    </message>
    <message>
        <source>Africa</source>
        <translation>Africa</translation>
    </message>
    <message>
        <source>Asia</source>
        <translation>Asia</translation>
    </message>
    <message>
        <source>Oceania</source>
        <translation>Oceania</translation>
    </message>
</context>
<context>
    <name>MoveableIconSelectorDialog</name>
    <message>
        <source>Choose images</source>
        <translation>Choose images</translation>
    </message>
</context>
<context>
    <name>MoveableIconView</name>
    <message>
        <source>Remove the selected element?</source>
        <translation>Remove the selected element?</translation>
    </message>
    <message numerus="yes">
        <source>Remove the %n selected element(s)?</source>
        <translation>
            <numerusform>Remove the selected element?</numerusform>
            <numerusform>Remove the %n selected elements?</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>NetSqlTable</name>
    <message>
        <source>Id</source>
        <translation>Id</translation>
    </message>
    <message>
        <source>Creation date</source>
        <translation>Creation date</translation>
    </message>
    <message>
        <source>Modification date</source>
        <translation>Modification date</translation>
    </message>
</context>
<context>
    <name>NewCaracteristicDialog</name>
    <message>
        <source>Text caracteristic</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Numeric caracteristic</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>Text custom caracteristic</source>
        <translation>Custom text</translation>
    </message>
    <message>
        <source>Texture caracteristic</source>
        <translation>Colour or texture</translation>
    </message>
</context>
<context>
    <name>NewProductDialog</name>
    <message>
        <source>Title New Product Dialog</source>
        <translation>New product</translation>
    </message>
    <message>
        <source>Description Standard product</source>
        <translation>Standard product</translation>
    </message>
    <message>
        <source>Description Immat product</source>
        <translation>Downloadable product</translation>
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
    <message>
        <source>Project name</source>
        <translation>Project name</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Location</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Choose a shop to start</source>
        <translation>Choose a shop to start</translation>
    </message>
    <message>
        <source>Untitled project</source>
        <translation>Untitled project</translation>
    </message>
    <message>
        <source>Please type a name for the project.</source>
        <translation>Please type a name for the project.</translation>
    </message>
    <message>
        <source>A project name can&apos;t contain &quot;/&quot; or &quot;\&quot;: the project folder must stay in the chosen location.</source>
        <translation>A project name can&apos;t contain &quot;/&quot; or &quot;\&quot;: the project folder must stay in the chosen location.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; can&apos;t be used as a project name: the project folder must stay in the chosen location.</source>
        <translation>&quot;%1&quot; can&apos;t be used as a project name: the project folder must stay in the chosen location.</translation>
    </message>
    <message>
        <source>The folder %1 already exists !</source>
        <translation>The folder %1 already exists.</translation>
    </message>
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
    <message>
        <source>The project name is %1 characters long; the folder of a project can take at most %2 of them. Please type a shorter name.</source>
        <translation>The project name is %1 characters long; the folder of a project can take at most %2 of them. Please type a shorter name.</translation>
    </message>
</context>
<context>
    <name>NexaDBInformation</name>
    <message>
        <source>The shop&apos;s server information in %1 can&apos;t be read.</source>
        <translation>The shop&apos;s server information in %1 can&apos;t be read.</translation>
    </message>
    <message>
        <source>The shop&apos;s server information can&apos;t be written in %1.</source>
        <translation>The shop&apos;s server information can&apos;t be written in %1.</translation>
    </message>
    <message>
        <source>The shop&apos;s server information can&apos;t be removed from %1.</source>
        <translation>The shop&apos;s server information can&apos;t be removed from %1.</translation>
    </message>
</context>
<context>
    <name>NexaDBView</name>
    <message>
        <source>Search</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Advanced search</source>
        <translation>Advanced search</translation>
    </message>
    <message>
        <source>Advanced search filter on</source>
        <translation>Advanced search filter on</translation>
    </message>
    <message>
        <source>Clear filter</source>
        <translation>Clear filter</translation>
    </message>
    <message>
        <source>Total stock</source>
        <translation>Total stock</translation>
    </message>
    <message>
        <source>Nothing was removed: %1</source>
        <translation>Nothing was removed: %1</translation>
    </message>
    <message>
        <source>Removal</source>
        <translation>Removal</translation>
    </message>
    <message numerus="yes">
        <source>Removing %n selected item(s)...</source>
        <translation>
            <numerusform>Removing the selected item...</numerusform>
            <numerusform>Removing %n selected items...</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The selected item(s) had already been removed meanwhile.</source>
        <translation>
            <numerusform>The selected item had already been removed meanwhile.</numerusform>
            <numerusform>The selected items had already been removed meanwhile.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n of the selected items had already been removed meanwhile; the others are removed.</source>
        <translation>
            <numerusform>%n of the selected items had already been removed meanwhile; the others are removed.</numerusform>
            <numerusform>%n of the selected items had already been removed meanwhile; the others are removed.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>NumericValueFacetSettingsDialog</name>
    <message>
        <source>Description numeric value settings</source>
        <translation>How the shop&apos;s search filter offers this numeric characteristic:</translation>
    </message>
    <message>
        <source>Display all values</source>
        <translation>Display all values</translation>
    </message>
    <message>
        <source>Display interval</source>
        <translation>Display an interval</translation>
    </message>
</context>
<context>
    <name>PagSeguroCredentialsWidget</name>
    <message>
        <source>PagSeguro email</source>
        <translation>PagSeguro e-mail address</translation>
    </message>
    <message>
        <source>PagSeguro Password</source>
        <translation>PagSeguro token</translation>
    </message>
</context>
<context>
    <name>PauseWidget</name>
    <message>
        <source>Shop is paused</source>
        <translation>Shop is paused</translation>
    </message>
    <message>
        <source>Shop is active</source>
        <translation>Shop is active</translation>
    </message>
    <message>
        <source>Shop state unknown</source>
        <translation>Shop state unknown</translation>
    </message>
</context>
<context>
    <name>PayPlugCredentialsWidget</name>
    <message>
        <source>Private key</source>
        <translation>Secret key</translation>
    </message>
</context>
<context>
    <name>PayPlugSettingsWidget</name>
    <message>
        <source>Find your credentials on &lt;a href=&apos;%1&apos;&gt;PayPlug website&lt;/a&gt;</source>
        <translation>Find your keys on the &lt;a href=&apos;%1&apos;&gt;PayPlug website&lt;/a&gt;</translation>
    </message>
</context>
<context>
    <name>PaylineCredentialsWidget</name>
    <message>
        <source>Payline Merchant ID</source>
        <translation>Merchant ID</translation>
    </message>
    <message>
        <source>Payline access_key</source>
        <translation>Access key</translation>
    </message>
    <message>
        <source>Payline CONTRACT_NUMBER</source>
        <translation>Contract number</translation>
    </message>
</context>
<context>
    <name>PaymentCredentialsWidget</name>
    <message>
        <source>Show</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Hide</translation>
    </message>
</context>
<context>
    <name>PaymentModeSettingsWidget</name>
    <message>
        <source>Enabled sandbox</source>
        <translation>Sandbox (test payments)</translation>
    </message>
    <message>
        <source>Enabled production mode</source>
        <translation>Production (real payments)</translation>
    </message>
    <message>
        <source>The sandbox credentials are incomplete: fill in &quot;%1&quot;.</source>
        <translation>The sandbox credentials are incomplete: fill in &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>The credentials could not be stored safely: %1</source>
        <translation>The credentials could not be stored safely: %1</translation>
    </message>
    <message>
        <source>The production credentials are incomplete: fill in &quot;%1&quot;.</source>
        <translation>The production credentials are incomplete: fill in &quot;%1&quot;.</translation>
    </message>
</context>
<context>
    <name>PaymentModule</name>
    <message>
        <source>Name stripe v3</source>
        <translation>Stripe</translation>
    </message>
    <message>
        <source>Description stripe v3</source>
        <translation>Card payments through Stripe.</translation>
    </message>
    <message>
        <source>name PaypalRestV2</source>
        <translation>PayPal</translation>
    </message>
    <message>
        <source>Description PaypalRestV2</source>
        <translation>Payments through a PayPal account or by card, with PayPal&apos;s REST interface.</translation>
    </message>
    <message>
        <source>Name stripe (deprecated  2021)</source>
        <translation>Stripe (old version, deprecated since 2021)</translation>
    </message>
    <message>
        <source>Description stripe (deprecated  2021)</source>
        <translation>Card payments through Stripe&apos;s former interface, deprecated since 2021: use the Stripe module instead.</translation>
    </message>
    <message>
        <source>Description Payline</source>
        <translation>Card payments through Payline.</translation>
    </message>
    <message>
        <source>Description SystemPay</source>
        <translation>Card payments through SystemPay.</translation>
    </message>
    <message>
        <source>Description PayPlug</source>
        <translation>Card payments through PayPlug.</translation>
    </message>
    <message>
        <source>Name paypal (deprecated  php7.3)</source>
        <translation>PayPal (old version, deprecated since PHP 7.3)</translation>
    </message>
    <message>
        <source>Description paypal (deprecated  php7.3)</source>
        <translation>Payments through PayPal&apos;s former interface, deprecated since PHP 7.3: use the PayPal module instead.</translation>
    </message>
    <message>
        <source>Label Wire</source>
        <translation>Bank transfer</translation>
    </message>
    <message>
        <source>Description virement</source>
        <translation>The customer pays by bank transfer to the account you give.</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>Cheque</translation>
    </message>
    <message>
        <source>Description check</source>
        <translation>The customer pays by cheque, sent to the address you give.</translation>
    </message>
    <message>
        <source>Name PaymentWhenDelivery</source>
        <translation>Payment on delivery</translation>
    </message>
    <message>
        <source>Description PaymentWhenDelivery</source>
        <translation>The customer pays when the order is delivered.</translation>
    </message>
    <message>
        <source>Name AtosGeneric</source>
        <translation>Bank card (Atos)</translation>
    </message>
    <message>
        <source>Description AtosGeneric</source>
        <translation>Card payments through your bank&apos;s Atos gateway (Scellius, Merc@net, Sogenactif...).</translation>
    </message>
</context>
<context>
    <name>PaypalCredentialsWidget</name>
    <message>
        <source>Paypal UserName</source>
        <translation>API user name</translation>
    </message>
    <message>
        <source>Paypal Password</source>
        <translation>API password</translation>
    </message>
    <message>
        <source>Paypal Signature</source>
        <translation>API signature</translation>
    </message>
</context>
<context>
    <name>PaypalRestV2CredentialsWidget</name>
    <message>
        <source>Description paypal rest v2 (1)</source>
        <translation>Create an application on PayPal&apos;s developer site to get its client ID and secret:</translation>
    </message>
    <message>
        <source>Description paypal rest v2 (2)</source>
        <translation>Copy the client ID and the secret of its sandbox and of its live mode below.</translation>
    </message>
    <message>
        <source>Paypal V2 Client ID</source>
        <translation>Client ID</translation>
    </message>
    <message>
        <source>Paypal V2 Secret</source>
        <translation>Secret</translation>
    </message>
</context>
<context>
    <name>PaypalSettingsWidget</name>
    <message>
        <source>Api paypal sandbox description</source>
        <translation>The API credentials of your PayPal sandbox account, for test payments.</translation>
    </message>
    <message>
        <source>Api paypal production description</source>
        <translation>The API credentials of your PayPal business account, for real payments.</translation>
    </message>
</context>
<context>
    <name>PrestaDBRequester</name>
    <message>
        <source>The import was interrupted.</source>
        <translation>The import was interrupted.</translation>
    </message>
    <message>
        <source>The request for the table &quot;%1&quot; is not valid.</source>
        <translation>The request for the table &quot;%1&quot; is not valid.</translation>
    </message>
    <message>
        <source>The image file is missing on the host.</source>
        <translation>The image file is missing on the host.</translation>
    </message>
</context>
<context>
    <name>PrestaDiscoverer</name>
    <message>
        <source>not below the FTP folder</source>
        <translation>not below the FTP folder</translation>
    </message>
</context>
<context>
    <name>PrestaImporter</name>
    <message>
        <source>The import was cancelled.</source>
        <translation>The import was cancelled.</translation>
    </message>
    <message>
        <source>The table &quot;%1&quot; of the PrestaShop shop could not be read: %2</source>
        <translation>The table &quot;%1&quot; of the PrestaShop shop could not be read: %2</translation>
    </message>
    <message>
        <source>no connection to the shop</source>
        <translation>no connection to the shop</translation>
    </message>
    <message>
        <source>Import %1</source>
        <translation>Import %1</translation>
    </message>
    <message>
        <source>The table %1 of the project can&apos;t hold imported records.</source>
        <translation>The table %1 of the project can&apos;t hold imported records.</translation>
    </message>
    <message>
        <source>The earlier imported records of %1 could not be read: %2</source>
        <translation>The earlier imported records of %1 could not be read: %2</translation>
    </message>
    <message>
        <source>The earlier imported record %1 of %2 could not be removed: %3</source>
        <translation>The earlier imported record %1 of %2 could not be removed: %3</translation>
    </message>
    <message>
        <source>The project has no table %1.</source>
        <translation>The project has no table %1.</translation>
    </message>
    <message>
        <source>The import of &quot;%1&quot; could not be prepared.</source>
        <translation>The import of &quot;%1&quot; could not be prepared.</translation>
    </message>
    <message>
        <source>record %1 / %2</source>
        <translation>record %1 / %2</translation>
    </message>
    <message>
        <source>The project&apos;s table %1 could not be searched.</source>
        <translation>The project&apos;s table %1 could not be searched.</translation>
    </message>
    <message>
        <source>The import of &quot;%1&quot; is described wrongly (%2).</source>
        <translation>The import of &quot;%1&quot; is described wrongly (%2).</translation>
    </message>
    <message>
        <source>A row of &quot;%1&quot; could not be imported.</source>
        <translation>A row of &quot;%1&quot; could not be imported.</translation>
    </message>
    <message>
        <source>The row %1 of &quot;%2&quot; could not be saved: %3</source>
        <translation>The row %1 of &quot;%2&quot; could not be saved: %3</translation>
    </message>
    <message>
        <source>The project has no link between %1 and %2.</source>
        <translation>The project has no link between %1 and %2.</translation>
    </message>
    <message>
        <source>The link between %1 and %2 comes before their import.</source>
        <translation>The link between %1 and %2 comes before their import.</translation>
    </message>
    <message>
        <source>A link between %1 and %2 could not be saved: %3</source>
        <translation>A link between %1 and %2 could not be saved: %3</translation>
    </message>
    <message>
        <source>Import languages</source>
        <translation>Import languages</translation>
    </message>
    <message>
        <source>The project&apos;s languages could not be read: %1</source>
        <translation>The project&apos;s languages could not be read: %1</translation>
    </message>
    <message>
        <source>The language %1 could not be added: %2</source>
        <translation>The language %1 could not be added: %2</translation>
    </message>
    <message>
        <source>Import Group Attributs</source>
        <translation>Import Group Attributs</translation>
    </message>
    <message>
        <source>Import Attributs</source>
        <translation>Import Attributs</translation>
    </message>
    <message>
        <source>Import Caracteristics</source>
        <translation>Import Caracteristics</translation>
    </message>
    <message>
        <source>Import Caracteristics Values</source>
        <translation>Import Caracteristics Values</translation>
    </message>
    <message>
        <source>The project&apos;s database could not start the import.</source>
        <translation>The project&apos;s database could not start the import.</translation>
    </message>
    <message>
        <source>The import could not be stored in the project: %1</source>
        <translation>The import could not be stored in the project: %1</translation>
    </message>
    <message>
        <source>Import Categories</source>
        <translation>Import Categories</translation>
    </message>
    <message>
        <source>The project has no category tree.</source>
        <translation>The project has no category tree.</translation>
    </message>
    <message>
        <source>The imported category %1 could not be read back: %2</source>
        <translation>The imported category %1 could not be read back: %2</translation>
    </message>
    <message>
        <source>The imported category %1 could not be placed in the tree: %2</source>
        <translation>The imported category %1 could not be placed in the tree: %2</translation>
    </message>
    <message>
        <source>PrestaShop&apos;s own top category could not be removed: %1</source>
        <translation>PrestaShop&apos;s own top category could not be removed: %1</translation>
    </message>
    <message>
        <source>The stock of the imported %1 %2 could not be saved.</source>
        <translation>The stock of the imported %1 %2 could not be saved.</translation>
    </message>
    <message>
        <source>Import Products</source>
        <translation>Import Products</translation>
    </message>
    <message>
        <source>Import Declinaisons</source>
        <translation>Import Declinaisons</translation>
    </message>
    <message>
        <source>Import RelationProduct_AttributeGroups</source>
        <translation>Import RelationProduct_AttributeGroups</translation>
    </message>
    <message>
        <source>Import RelationDeclinaisons_Attributes</source>
        <translation>Import RelationDeclinaisons_Attributes</translation>
    </message>
    <message>
        <source>Import RelationProduct_Categories</source>
        <translation>Import RelationProduct_Categories</translation>
    </message>
    <message>
        <source>Import RelationProduct_Caracteristiques</source>
        <translation>Import RelationProduct_Caracteristiques</translation>
    </message>
    <message>
        <source>The project can&apos;t link products to characteristics.</source>
        <translation>The project can&apos;t link products to characteristics.</translation>
    </message>
    <message>
        <source>A characteristic of a product could not be saved: %1</source>
        <translation>A characteristic of a product could not be saved: %1</translation>
    </message>
    <message>
        <source>Import Images</source>
        <translation>Import Images</translation>
    </message>
    <message>
        <source>The project can&apos;t hold product images.</source>
        <translation>The project can&apos;t hold product images.</translation>
    </message>
    <message>
        <source>Import images</source>
        <translation>Import images</translation>
    </message>
    <message>
        <source>Image %1 / %2</source>
        <translation>Image %1 / %2</translation>
    </message>
    <message>
        <source>The image %1 could not be stored for the import: %2</source>
        <translation>The image %1 could not be stored for the import: %2</translation>
    </message>
    <message>
        <source>The image %1 could not be saved: %2</source>
        <translation>The image %1 could not be saved: %2</translation>
    </message>
    <message>
        <source>Import RelationDeclinaison_Images</source>
        <translation>Import RelationDeclinaison_Images</translation>
    </message>
    <message>
        <source>The combination images come before the images.</source>
        <translation>The combination images come before the images.</translation>
    </message>
    <message>
        <source>No temporary folder for the images: %1</source>
        <translation>No temporary folder for the images: %1</translation>
    </message>
    <message>
        <source>Category %1</source>
        <translation>Category %1</translation>
    </message>
    <message>
        <source>not an image</source>
        <translation>not an image</translation>
    </message>
    <message>
        <source>The imported categories could not be counted.</source>
        <translation>The imported categories could not be counted.</translation>
    </message>
    <message numerus="yes">
        <source>%n row(s) read</source>
        <translation>
            <numerusform>%n row read</numerusform>
            <numerusform>%n rows read</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>PrestaServerScripts</name>
    <message>
        <source>The host did not run the program&apos;s script: it answered nothing (is PHP active at this address?).</source>
        <translation>The host did not run the program&apos;s script: it answered nothing (is PHP active at this address?).</translation>
    </message>
    <message>
        <source>The host did not run the program&apos;s script (is PHP active at this address?). It answered: %1</source>
        <translation>The host did not run the program&apos;s script (is PHP active at this address?). It answered: %1</translation>
    </message>
    <message>
        <source>The program&apos;s script on the host refused its key. Try again; if this goes on, the host may be serving an older copy of the script.</source>
        <translation>The program&apos;s script on the host refused its key. Try again; if this goes on, the host may be serving an older copy of the script.</translation>
    </message>
    <message>
        <source>The program&apos;s script on the host has expired. Start again.</source>
        <translation>The program&apos;s script on the host has expired. Start again.</translation>
    </message>
    <message>
        <source>PHP on the host can&apos;t reach MySQL databases: its PDO MySQL extension is not active.</source>
        <translation>PHP on the host can&apos;t reach MySQL databases: its PDO MySQL extension is not active.</translation>
    </message>
    <message>
        <source>The shop&apos;s database refused the connection from its host: check the database settings in the shop&apos;s configuration file.</source>
        <translation>The shop&apos;s database refused the connection from its host: check the database settings in the shop&apos;s configuration file.</translation>
    </message>
    <message>
        <source>The shop&apos;s database could not read its table &quot;%1&quot;: the shop may be damaged, or of a version the import does not know.</source>
        <translation>The shop&apos;s database could not read its table &quot;%1&quot;: the shop may be damaged, or of a version the import does not know.</translation>
    </message>
    <message>
        <source>The image file is missing on the host.</source>
        <translation>The image file is missing on the host.</translation>
    </message>
    <message>
        <source>The file on the host is not an image.</source>
        <translation>The file on the host is not an image.</translation>
    </message>
    <message>
        <source>The host&apos;s folders could not be searched.</source>
        <translation>The host&apos;s folders could not be searched.</translation>
    </message>
    <message>
        <source>The program&apos;s script on the host refused the request: %1</source>
        <translation>The program&apos;s script on the host refused the request: %1</translation>
    </message>
    <message>
        <source>The program&apos;s script was not found at the shop&apos;s web address: check the connection&apos;s web address and FTP folder (they must show the same folder).</source>
        <translation>The program&apos;s script was not found at the shop&apos;s web address: check the connection&apos;s web address and FTP folder (they must show the same folder).</translation>
    </message>
    <message>
        <source>The host&apos;s web server does not answer: %1</source>
        <translation>The host&apos;s web server does not answer: %1</translation>
    </message>
    <message>
        <source>The host&apos;s web server answered with the error %1: %2</source>
        <translation>The host&apos;s web server answered with the error %1: %2</translation>
    </message>
    <message>
        <source>The host does not run PHP at the shop&apos;s web address: it sent the program&apos;s script back as text.</source>
        <translation>The host does not run PHP at the shop&apos;s web address: it sent the program&apos;s script back as text.</translation>
    </message>
</context>
<context>
    <name>PrestaUploadRecord</name>
    <message>
        <source>The program can&apos;t note in its settings folder (%1) what it puts on the host.</source>
        <translation>The program can&apos;t note in its settings folder (%1) what it puts on the host.</translation>
    </message>
    <message>
        <source>The program can&apos;t note in its settings folder (%1) what it puts on the host: %2</source>
        <translation>The program can&apos;t note in its settings folder (%1) what it puts on the host: %2</translation>
    </message>
    <message>
        <source>The connection &quot;%1&quot; is no longer saved: the program&apos;s files on its host stay (%2).</source>
        <translation>The connection &quot;%1&quot; is no longer saved: the program&apos;s files on its host stay (%2).</translation>
    </message>
    <message>
        <source>These files of an interrupted import stay on the host: %1</source>
        <translation>These files of an interrupted import stay on the host: %1</translation>
    </message>
</context>
<context>
    <name>PriceFieldSynchronizerAccordingTax</name>
    <message>
        <source>unknown</source>
        <translation>unknown</translation>
    </message>
</context>
<context>
    <name>ProductSelectionWidget</name>
    <message>
        <source>Add products</source>
        <translation>Add products</translation>
    </message>
    <message>
        <source>Remove the selected products</source>
        <translation>Remove the selected products</translation>
    </message>
</context>
<context>
    <name>Project</name>
    <message>
        <source>No project folder was given.</source>
        <translation>No project folder was given.</translation>
    </message>
    <message>
        <source>The folder %1 does not exist.</source>
        <translation>The folder %1 does not exist.</translation>
    </message>
    <message>
        <source>%1 is not a folder.</source>
        <translation>%1 is not a folder.</translation>
    </message>
    <message>
        <source>The folder %1 is read-only: a project needs to write in its folder.</source>
        <translation>The folder %1 is read-only: a project needs to write in its folder.</translation>
    </message>
    <message>
        <source>The folder %1 is not a project.</source>
        <translation>The folder %1 is not a project.</translation>
    </message>
    <message>
        <source>The folder %1 is not empty: a new project needs an empty folder.</source>
        <translation>The folder %1 is not empty: a new project needs an empty folder.</translation>
    </message>
    <message>
        <source>The project description in %1 can&apos;t be read.</source>
        <translation>The project description in %1 can&apos;t be read.</translation>
    </message>
    <message>
        <source>The project %1 was made by a later version of the application.</source>
        <translation>The project %1 was made by a later version of the application.</translation>
    </message>
    <message>
        <source>The database of the project %1 is missing.</source>
        <translation>The database of the project %1 is missing.</translation>
    </message>
    <message>
        <source>The open project can&apos;t be closed.</source>
        <translation>The open project can&apos;t be closed.</translation>
    </message>
    <message>
        <source>The folder %1 already holds a project.</source>
        <translation>The folder %1 already holds a project.</translation>
    </message>
    <message>
        <source>No database model for the project.</source>
        <translation>No database model for the project.</translation>
    </message>
    <message>
        <source>The document types of the project can&apos;t be prepared.</source>
        <translation>The document types of the project can&apos;t be prepared.</translation>
    </message>
    <message>
        <source>The basic data of the project can&apos;t be prepared.</source>
        <translation>The basic data of the project can&apos;t be prepared.</translation>
    </message>
    <message>
        <source>The project description can&apos;t be written in %1.</source>
        <translation>The project description can&apos;t be written in %1.</translation>
    </message>
    <message>
        <source>The synchronisation is still running: the project stays open.</source>
        <translation>The synchronisation is still running: the project stays open.</translation>
    </message>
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
    <message>
        <source>The copied project can&apos;t be made a shop of its own: %1</source>
        <translation>The copied project can&apos;t be made a shop of its own: %1</translation>
    </message>
    <message>
        <source>No project is open.</source>
        <translation>No project is open.</translation>
    </message>
    <message>
        <source>The opening of the project was stopped: it was left as it was.</source>
        <translation>The opening of the project was stopped: it was left as it was.</translation>
    </message>
    <message>
        <source>The project %1 can&apos;t be opened: %2</source>
        <translation>The project %1 can&apos;t be opened: %2</translation>
    </message>
    <message>
        <source>A synchronisation is under way: wait for its end (or stop it), then detach the project.</source>
        <translation>A synchronisation is under way: wait for its end (or stop it), then detach the project.</translation>
    </message>
</context>
<context>
    <name>ProjectLock</name>
    <message>
        <source>its lock file %1 keeps changing</source>
        <translation>its lock file %1 keeps changing</translation>
    </message>
    <message>
        <source>The project %1 is already open in another window of the program.</source>
        <translation>The project %1 is already open in another window of the program.</translation>
    </message>
    <message>
        <source>The project %1 is already open in another window of the program on this computer, since %2.</source>
        <translation>The project %1 is already open in another window of the program on this computer, since %2.</translation>
    </message>
    <message>
        <source>The project %1 is already open in the program on the computer %2, since %3.</source>
        <translation>The project %1 is already open in the program on the computer %2, since %3.</translation>
    </message>
</context>
<context>
    <name>ProjectManagerDialog</name>
    <message>
        <source>Create new project</source>
        <translation>Create new project</translation>
    </message>
    <message>
        <source>Open existing project</source>
        <translation>Open existing project</translation>
    </message>
    <message>
        <source>Create backup</source>
        <translation>Create backup</translation>
    </message>
    <message>
        <source>The settings of the project %1 can&apos;t be opened.</source>
        <translation>The settings of the project %1 can&apos;t be opened.</translation>
    </message>
    <message>
        <source>The project %1 can&apos;t be opened.</source>
        <translation>The project %1 can&apos;t be opened.</translation>
    </message>
    <message>
        <source>export a project</source>
        <translation>Back up a project</translation>
    </message>
    <message>
        <source>Zip archive (*.zip)</source>
        <translation>Zip archive (*.zip)</translation>
    </message>
    <message>
        <source>Impossible to copy support archive</source>
        <translation>The backup archive could not be written.</translation>
    </message>
    <message>
        <source>Your E-Business solution</source>
        <translation>Your e-business solution</translation>
    </message>
    <message>
        <source>© %1 %2</source>
        <translation>© %1 %2</translation>
    </message>
</context>
<context>
    <name>ProjectShop</name>
    <message>
        <source>A project is open in one window at a time. Bring that window forward?</source>
        <translation>A project is open in one window at a time. Bring that window forward?</translation>
    </message>
    <message>
        <source>The window that has the project open did not answer.</source>
        <translation>The window that has the project open did not answer.</translation>
    </message>
</context>
<context>
    <name>PromotionRule</name>
    <message>
        <source>No valid interval !</source>
        <translation>No valid period</translation>
    </message>
    <message>
        <source>Start promo %1 (%2)</source>
        <translation>Starts in %1 (lasts %2)</translation>
    </message>
    <message>
        <source>Remain time %1</source>
        <translation>%1 left</translation>
    </message>
    <message>
        <source>Interval date exeeded !</source>
        <translation>Period over</translation>
    </message>
</context>
<context>
    <name>PropertyUsage</name>
    <message numerus="yes">
        <source>%n product(s)</source>
        <translation>
            <numerusform>%n product</numerusform>
            <numerusform>%n products</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 of %2 will be removed with it, stock included.
Remove it anyway?</source>
        <translation>%1 of %2 will be removed with it, stock included.
Remove it anyway?</translation>
    </message>
    <message numerus="yes">
        <source>%n combination(s)</source>
        <translation>
            <numerusform>%n combination</numerusform>
            <numerusform>%n combinations</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 will lose it.
Remove it anyway?</source>
        <translation>%1 will lose it.
Remove it anyway?</translation>
    </message>
</context>
<context>
    <name>QuantityGroupBox</name>
    <message>
        <source>Help stock management</source>
        <translation>&lt;b&gt;Stock management&lt;/b&gt;&lt;br/&gt;Tick the box to manage the stock of this product. Type the physical quantity you have: the difference with the server&apos;s physical stock is sent at the next synchronisation, and the shop then updates its available stock.&lt;br/&gt;When the product has combinations, the stock is managed in each combination.</translation>
    </message>
    <message>
        <source>Stock managed in declinaisons</source>
        <translation>The stock is managed in each combination.</translation>
    </message>
    <message>
        <source>Stock management: how it works ?</source>
        <translation>Stock management: how does it work?</translation>
    </message>
</context>
<context>
    <name>QuantityWidget</name>
    <message>
        <source>Stock no activated</source>
        <translation>Stock not managed</translation>
    </message>
    <message>
        <source>Server stock state</source>
        <translation>Stock on the server</translation>
    </message>
    <message>
        <source>Stock available</source>
        <translation>Available stock</translation>
    </message>
    <message>
        <source>Reset avail</source>
        <translation>Reset available stock</translation>
    </message>
    <message>
        <source>Stock physical</source>
        <translation>Physical stock</translation>
    </message>
    <message>
        <source>Stock reserved</source>
        <translation>Reserved stock</translation>
    </message>
    <message>
        <source>Stock modification on next synchonization</source>
        <translation>Stock change sent at the next synchronisation</translation>
    </message>
    <message>
        <source>Available stock will be fill with physical stock , confirm this ?</source>
        <translation>The available stock will be set to the physical stock. Continue?</translation>
    </message>
    <message>
        <source>Quantity in stock</source>
        <translation>Quantity in stock</translation>
    </message>
</context>
<context>
    <name>ReportDocumentExporter</name>
    <message>
        <source>Street (second line)</source>
        <translation>Street (second line)</translation>
    </message>
    <message>
        <source>Country</source>
        <translation>Country</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>RuleTaxItem</name>
    <message>
        <source>Custom tax</source>
        <translation>Fixed rate</translation>
    </message>
    <message>
        <source>According local tax of delivery zone</source>
        <translation>Rate of the delivery country</translation>
    </message>
    <message>
        <source>According shop zone tax</source>
        <translation>Rate of the shop&apos;s country</translation>
    </message>
    <message>
        <source>Customer particulier</source>
        <translation>Private customers</translation>
    </message>
    <message>
        <source>Customer pro</source>
        <translation>Business customers</translation>
    </message>
    <message>
        <source>UE Tax Normal</source>
        <translation>EU standard rate</translation>
    </message>
    <message>
        <source>UE Tax reduit 1</source>
        <translation>EU reduced rate 1</translation>
    </message>
    <message>
        <source>UE Tax reduit 2</source>
        <translation>EU reduced rate 2</translation>
    </message>
    <message>
        <source>UE Tax super reduit</source>
        <translation>EU super-reduced rate</translation>
    </message>
    <message>
        <source>UE Tax Parking</source>
        <translation>EU parking rate</translation>
    </message>
    <message>
        <source>Zone geo for tax is invalid !</source>
        <translation>The zone of this tax rule is not set.</translation>
    </message>
    <message>
        <source>Undefined tax rate for this context !</source>
        <translation>No tax rate is known here.</translation>
    </message>
</context>
<context>
    <name>SecretStore</name>
    <message>
        <source>the desktop keyring</source>
        <translation>the desktop keyring</translation>
    </message>
    <message>
        <source>a file readable only by you (%1), as no desktop keyring answers</source>
        <translation>a file readable only by you (%1), as no desktop keyring answers</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>Cannot write %1: %2</translation>
    </message>
    <message>
        <source>The secret store %1 cannot be read: %2</source>
        <translation>The secret store %1 cannot be read: %2</translation>
    </message>
    <message>
        <source>The secret store %1 is damaged; it is left as it is.</source>
        <translation>The secret store %1 is damaged; it is left as it is.</translation>
    </message>
    <message>
        <source>The key of the secret store %1 cannot be read: %2</source>
        <translation>The key of the secret store %1 cannot be read: %2</translation>
    </message>
    <message>
        <source>The key of the secret store %1 is damaged.</source>
        <translation>The key of the secret store %1 is damaged.</translation>
    </message>
    <message>
        <source>The secret store %1 is damaged: the entry %2 cannot be opened.</source>
        <translation>The secret store %1 is damaged: the entry %2 cannot be opened.</translation>
    </message>
    <message>
        <source>The key of the secret store %1 is missing; the stored secrets cannot be read.</source>
        <translation>The key of the secret store %1 is missing; the stored secrets cannot be read.</translation>
    </message>
    <message>
        <source>Cannot create the folder %1.</source>
        <translation>Cannot create the folder %1.</translation>
    </message>
    <message>
        <source>No random key could be generated.</source>
        <translation>No random key could be generated.</translation>
    </message>
    <message>
        <source>The desktop keyring refused to give %1: %2</source>
        <translation>The desktop keyring refused to give %1: %2</translation>
    </message>
    <message>
        <source>The desktop keyring refused to keep %1: %2</source>
        <translation>The desktop keyring refused to keep %1: %2</translation>
    </message>
    <message>
        <source>The secret %1 could not be encrypted.</source>
        <translation>The secret %1 could not be encrypted.</translation>
    </message>
    <message>
        <source>The desktop keyring refused to remove %1: %2</source>
        <translation>The desktop keyring refused to remove %1: %2</translation>
    </message>
    <message>
        <source>The encryption library cannot be loaded: %1</source>
        <translation>The encryption library cannot be loaded: %1</translation>
    </message>
</context>
<context>
    <name>SelectAttributesDialog</name>
    <message>
        <source>Attributes selection for declinason generation</source>
        <translation>Attributes for new combinations</translation>
    </message>
    <message>
        <source>Select attributes description</source>
        <translation>Tick the attributes to combine in each group: one combination is made for every choice of one attribute per group.</translation>
    </message>
    <message>
        <source>You have to selected attributes</source>
        <translation>Tick at least one attribute in each group.</translation>
    </message>
    <message>
        <source>You have to selected attributes in %1</source>
        <translation>Tick at least one attribute in %1.</translation>
    </message>
</context>
<context>
    <name>SelectGroupAttributesDialog</name>
    <message>
        <source>Product Group Attributes selection</source>
        <translation>Attribute groups of the product</translation>
    </message>
    <message>
        <source>Define group attributes attached to product</source>
        <translation>Tick the attribute groups this product is made in.</translation>
    </message>
</context>
<context>
    <name>SendEmailSettingsDialog</name>
    <message>
        <source>E-mail sending settings</source>
        <translation>E-mail sending settings</translation>
    </message>
    <message>
        <source>Send the shop&apos;s e-mails through an SMTP server</source>
        <translation>Send the shop&apos;s e-mails through an SMTP server</translation>
    </message>
    <message>
        <source>Unticked, the shop&apos;s web host sends them with its own mail function.</source>
        <translation>Unticked, the shop&apos;s web host sends them with its own mail function.</translation>
    </message>
    <message>
        <source>SMTP server</source>
        <translation>SMTP server</translation>
    </message>
    <message>
        <source>Usual port</source>
        <translation>Usual port</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>None</source>
        <translation>None</translation>
    </message>
    <message>
        <source>SSL</source>
        <translation>SSL</translation>
    </message>
    <message>
        <source>STARTTLS</source>
        <translation>STARTTLS</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>Security</translation>
    </message>
    <message>
        <source>The server asks for a login</source>
        <translation>The server asks for a login</translation>
    </message>
    <message>
        <source>User</source>
        <translation>User</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>Show password</translation>
    </message>
    <message>
        <source>Enter the address of the SMTP server.</source>
        <translation>Enter the address of the SMTP server.</translation>
    </message>
    <message>
        <source>The SMTP server&apos;s address holds only letters, digits, dots, dashes and colons.</source>
        <translation>The SMTP server&apos;s address holds only letters, digits, dots, dashes and colons.</translation>
    </message>
    <message>
        <source>Enter the user with which the shop logs in to the SMTP server.</source>
        <translation>Enter the user with which the shop logs in to the SMTP server.</translation>
    </message>
    <message>
        <source>The password can&apos;t be stored: %1</source>
        <translation>The password can&apos;t be stored: %1</translation>
    </message>
</context>
<context>
    <name>ServerConfigFile</name>
    <message>
        <source>The table prefix &quot;%1&quot; may only hold letters, digits and &quot;_&quot; (16 at most), starting with a letter.</source>
        <translation>The table prefix &quot;%1&quot; may only hold letters, digits and &quot;_&quot; (16 at most), starting with a letter.</translation>
    </message>
    <message>
        <source>No project is open.</source>
        <translation>No project is open.</translation>
    </message>
    <message>
        <source>The file %1 can&apos;t be sent to the server: %2</source>
        <translation>The file %1 can&apos;t be sent to the server: %2</translation>
    </message>
</context>
<context>
    <name>ServerErrorCode</name>
    <message>
        <source>Error ERROR_HTTP_COULDNT_CONNECT_TO_SERVER</source>
        <translation>Cannot connect to the server.</translation>
    </message>
    <message>
        <source>Error AUTHENTICATION_FAILED</source>
        <translation>Authentication on the server failed.</translation>
    </message>
    <message>
        <source>ERROR_UNID_PROJECT_MISMATCH</source>
        <translation>This project does not match the shop installed on the server.</translation>
    </message>
    <message>
        <source>CHECK_VERSION_FAILED_ON_SOFTWARE</source>
        <translation>This version of the application is too old for the server: please update it.</translation>
    </message>
    <message>
        <source>Authentication on the server failed</source>
        <translation>Authentication on the server failed</translation>
    </message>
    <message>
        <source>The server cannot be reached</source>
        <translation>The server cannot be reached</translation>
    </message>
    <message>
        <source>Files of the server are missing or damaged</source>
        <translation>Files of the server are missing or damaged</translation>
    </message>
    <message>
        <source>The server has no space left</source>
        <translation>The server has no space left</translation>
    </message>
    <message>
        <source>The shop&apos;s database did not answer: what did not reach it stays to be sent, synchronise again in a while</source>
        <translation>The shop&apos;s database did not answer: what did not reach it stays to be sent, synchronise again in a while</translation>
    </message>
    <message>
        <source>The shop is still applying the data sent before</source>
        <translation>The shop is still applying the data sent before</translation>
    </message>
    <message>
        <source>This project has not synchronised for longer than the shop keeps its changes: join the shop again</source>
        <translation>This project has not synchronised for longer than the shop keeps its changes: join the shop again</translation>
    </message>
</context>
<context>
    <name>ServerFilesUpload</name>
    <message>
        <source>No project is open.</source>
        <translation>No project is open.</translation>
    </message>
    <message>
        <source>No temporary folder for the shop&apos;s files.</source>
        <translation>No temporary folder for the shop&apos;s files.</translation>
    </message>
    <message>
        <source>The generated file %1 can&apos;t be read.</source>
        <translation>The generated file %1 can&apos;t be read.</translation>
    </message>
    <message>
        <source>The sending of the shop&apos;s files was stopped.</source>
        <translation>The sending of the shop&apos;s files was stopped.</translation>
    </message>
</context>
<context>
    <name>ServerInstallOperation</name>
    <message>
        <source>The installation was cancelled.</source>
        <translation>The installation was cancelled.</translation>
    </message>
    <message>
        <source>No project is open.</source>
        <translation>No project is open.</translation>
    </message>
    <message>
        <source>The shop&apos;s address &quot;%1&quot; is refused: use an http:// or https:// address whose folder holds only letters, digits, &quot;.&quot;, &quot;_&quot;, &quot;~&quot; and &quot;-&quot;.</source>
        <translation>The shop&apos;s address &quot;%1&quot; is refused: use an http:// or https:// address whose folder holds only letters, digits, &quot;.&quot;, &quot;_&quot;, &quot;~&quot; and &quot;-&quot;.</translation>
    </message>
    <message>
        <source>The FTP folder &quot;%1&quot; is refused: it may not hold &quot;..&quot;, &quot;.&quot; or &quot;\&quot;.</source>
        <translation>The FTP folder &quot;%1&quot; is refused: it may not hold &quot;..&quot;, &quot;.&quot; or &quot;\&quot;.</translation>
    </message>
    <message>
        <source>Save the connection in the wallet before installing the shop.</source>
        <translation>Save the connection in the wallet before installing the shop.</translation>
    </message>
    <message>
        <source>Choose the shop&apos;s admin password.</source>
        <translation>Choose the shop&apos;s admin password.</translation>
    </message>
    <message>
        <source>Testing the server</source>
        <translation>Testing the server</translation>
    </message>
    <message>
        <source>Generating the shop&apos;s files</source>
        <translation>Generating the shop&apos;s files</translation>
    </message>
    <message>
        <source>Sending the shop&apos;s files</source>
        <translation>Sending the shop&apos;s files</translation>
    </message>
    <message>
        <source>Configuring the shop</source>
        <translation>Configuring the shop</translation>
    </message>
    <message>
        <source>Installing the shop on its server</source>
        <translation>Installing the shop on its server</translation>
    </message>
    <message>
        <source>Creating the shop&apos;s database</source>
        <translation>Creating the shop&apos;s database</translation>
    </message>
    <message>
        <source>The shop&apos;s web service does not answer: %1</source>
        <translation>The shop&apos;s web service does not answer: %1</translation>
    </message>
    <message>
        <source>The shop&apos;s web service answered something else than its own answer (HTTP status %1): the host may show an error page or not run the uploaded files.</source>
        <translation>The shop&apos;s web service answered something else than its own answer (HTTP status %1): the host may show an error page or not run the uploaded files.</translation>
    </message>
    <message>
        <source>The shop&apos;s server refused the installation (code %1): %2</source>
        <translation>The shop&apos;s server refused the installation (code %1): %2</translation>
    </message>
    <message>
        <source>The shop is already installed on this server with another admin password.</source>
        <translation>The shop is already installed on this server with another admin password.</translation>
    </message>
    <message>
        <source>A synchronisation is under way: wait for its end (or stop it), then install the shop again.</source>
        <translation>A synchronisation is under way: wait for its end (or stop it), then install the shop again.</translation>
    </message>
    <message>
        <source>The project could not be made ready to fill the new shop: %1</source>
        <translation>The project could not be made ready to fill the new shop: %1</translation>
    </message>
</context>
<context>
    <name>ServerManagementDialog</name>
    <message>
        <source>Shop server</source>
        <translation>Shop server</translation>
    </message>
    <message>
        <source>Shop: %1</source>
        <translation>Shop: %1</translation>
    </message>
    <message>
        <source>The project is not connected to a server.</source>
        <translation>The project is not connected to a server.</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>Pause the shop</source>
        <translation>Pause the shop</translation>
    </message>
    <message>
        <source>Resume the shop</source>
        <translation>Resume the shop</translation>
    </message>
    <message>
        <source>The server could not be asked: %1</source>
        <translation>The server could not be asked: %1</translation>
    </message>
    <message>
        <source>The shop is paused: visitors see the maintenance page.</source>
        <translation>The shop is paused: visitors see the maintenance page.</translation>
    </message>
    <message>
        <source>The shop is open.</source>
        <translation>The shop is open.</translation>
    </message>
    <message>
        <source>An update of the server is under way.</source>
        <translation>An update of the server is under way.</translation>
    </message>
</context>
<context>
    <name>ServerStructureUpdate</name>
    <message>
        <source>table missing</source>
        <translation>table missing</translation>
    </message>
    <message>
        <source>column missing (%1)</source>
        <translation>column missing (%1)</translation>
    </message>
    <message>
        <source>index missing</source>
        <translation>index missing</translation>
    </message>
    <message>
        <source>foreign key missing</source>
        <translation>foreign key missing</translation>
    </message>
    <message>
        <source>type %1 expected, %2 found</source>
        <translation>type %1 expected, %2 found</translation>
    </message>
    <message>
        <source>column not in the model (%1)</source>
        <translation>column not in the model (%1)</translation>
    </message>
    <message>
        <source>table not in the model</source>
        <translation>table not in the model</translation>
    </message>
    <message>
        <source>unknown difference</source>
        <translation>unknown difference</translation>
    </message>
    <message>
        <source>(applied)</source>
        <translation>(applied)</translation>
    </message>
    <message>
        <source>(not applied)</source>
        <translation>(not applied)</translation>
    </message>
    <message>
        <source>The file %1 can&apos;t be sent to the server: %2</source>
        <translation>The file %1 can&apos;t be sent to the server: %2</translation>
    </message>
    <message>
        <source>The shop&apos;s database can&apos;t be brought up to date: %1</source>
        <translation>The shop&apos;s database can&apos;t be brought up to date: %1</translation>
    </message>
    <message>
        <source>The shop&apos;s database can&apos;t be brought up to date: the server answered with the HTTP status %1.</source>
        <translation>The shop&apos;s database can&apos;t be brought up to date: the server answered with the HTTP status %1.</translation>
    </message>
</context>
<context>
    <name>ServerTester</name>
    <message>
        <source>The database host &quot;%1&quot; is not a host name or address.</source>
        <translation>The database host &quot;%1&quot; is not a host name or address.</translation>
    </message>
    <message>
        <source>The database name &quot;%1&quot; may only hold letters, digits, &quot;_&quot;, &quot;-&quot; and &quot;$&quot;.</source>
        <translation>The database name &quot;%1&quot; may only hold letters, digits, &quot;_&quot;, &quot;-&quot; and &quot;$&quot;.</translation>
    </message>
    <message>
        <source>The FTP folder &quot;%1&quot; is refused: it may not hold &quot;..&quot;, &quot;.&quot; or &quot;\&quot;.</source>
        <translation>The FTP folder &quot;%1&quot; is refused: it may not hold &quot;..&quot;, &quot;.&quot; or &quot;\&quot;.</translation>
    </message>
    <message>
        <source>The FTP server %1 refused the login or the folder &quot;%2&quot;: %3</source>
        <translation>The FTP server %1 refused the login or the folder &quot;%2&quot;: %3</translation>
    </message>
    <message>
        <source>A file can&apos;t be written into the FTP folder &quot;%1&quot;: %2</source>
        <translation>A file can&apos;t be written into the FTP folder &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>The shop&apos;s address &quot;%1&quot; is not an http:// or https:// address.</source>
        <translation>The shop&apos;s address &quot;%1&quot; is not an http:// or https:// address.</translation>
    </message>
    <message>
        <source>The shop&apos;s address %1 does not answer: %2</source>
        <translation>The shop&apos;s address %1 does not answer: %2</translation>
    </message>
    <message>
        <source>The test file written over FTP is not found at the shop&apos;s address %1: the FTP folder and the address do not lead to the same folder.</source>
        <translation>The test file written over FTP is not found at the shop&apos;s address %1: the FTP folder and the address do not lead to the same folder.</translation>
    </message>
    <message>
        <source>The shop&apos;s address %1 redirects elsewhere: enter the address it leads to.</source>
        <translation>The shop&apos;s address %1 redirects elsewhere: enter the address it leads to.</translation>
    </message>
    <message>
        <source>The shop&apos;s address %1 answered the test file with the HTTP status %2.</source>
        <translation>The shop&apos;s address %1 answered the test file with the HTTP status %2.</translation>
    </message>
    <message>
        <source>The web server at %1 does not run PHP: it sent the test file back as text.</source>
        <translation>The web server at %1 does not run PHP: it sent the test file back as text.</translation>
    </message>
    <message>
        <source>The shop&apos;s address %1 answered with something else than the test file written over FTP (a web page?): check that the address and the FTP folder lead to the same folder.</source>
        <translation>The shop&apos;s address %1 answered with something else than the test file written over FTP (a web page?): check that the address and the FTP folder lead to the same folder.</translation>
    </message>
    <message>
        <source>The host runs PHP %1; the shop needs PHP %2 or later.</source>
        <translation>The host runs PHP %1; the shop needs PHP %2 or later.</translation>
    </message>
    <message>
        <source>PHP on the host has no MySQL driver for PDO (pdo_mysql).</source>
        <translation>PHP on the host has no MySQL driver for PDO (pdo_mysql).</translation>
    </message>
    <message>
        <source>The database refused the connection: %1</source>
        <translation>The database refused the connection: %1</translation>
    </message>
    <message>
        <source>The test file %1 can&apos;t be removed from the FTP folder: %2</source>
        <translation>The test file %1 can&apos;t be removed from the FTP folder: %2</translation>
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
        <translation>Shop admin password</translation>
    </message>
</context>
<context>
    <name>Slide01PrestashopChoiceServerSettings</name>
    <message>
        <source>Set existing Prestashop install</source>
        <translation>Choose the server where your PrestaShop shop runs: the program reaches it through its FTP access and its web address, and needs PHP 5.4 or later there.</translation>
    </message>
    <message>
        <source>Choose existing shop settings</source>
        <translation>Choose the server...</translation>
    </message>
    <message>
        <source>No shop location</source>
        <translation>no server chosen</translation>
    </message>
    <message>
        <source>Your connection wallet has no server yet. Click &quot;%1&quot;, then &quot;%2&quot; in the window that opens: give the address of your shop and its FTP access, and save. Select the new connection, click &quot;%3&quot; to check that the server can run the import, then OK.</source>
        <translation>Your connection wallet has no server yet. Click &quot;%1&quot;, then &quot;%2&quot; in the window that opens: give the address of your shop and its FTP access, and save. Select the new connection, click &quot;%3&quot; to check that the server can run the import, then OK.</translation>
    </message>
</context>
<context>
    <name>Slide02ProgressDiscoverPrestaInstalls</name>
    <message>
        <source>Discover presta installs</source>
        <translation>Searching the server for PrestaShop shops</translation>
    </message>
</context>
<context>
    <name>Slide03PrestaInstallsInfos</name>
    <message>
        <source>%1 prestashop install detected on server !</source>
        <translation>PrestaShop shops found on the server: %1</translation>
    </message>
    <message>
        <source>its database does not answer</source>
        <translation>its database does not answer</translation>
    </message>
    <message>
        <source>These shops could not be read:
%1</source>
        <translation>These shops could not be read:
%1</translation>
    </message>
    <message>
        <source>Select a valid prestashop install to import</source>
        <translation>Select the PrestaShop shop to import</translation>
    </message>
</context>
<context>
    <name>Slide04PrestaInstallProgress</name>
    <message>
        <source>Shop import progress</source>
        <translation>Importing the shop&apos;s catalogue</translation>
    </message>
</context>
<context>
    <name>Slide05ShopImportFinish</name>
    <message>
        <source>Import finished !</source>
        <translation>The shop&apos;s catalogue was imported into the project.</translation>
    </message>
    <message>
        <source>Products: %1</source>
        <translation>Products: %1</translation>
    </message>
    <message>
        <source>Combinations: %1</source>
        <translation>Combinations: %1</translation>
    </message>
    <message>
        <source>Categories: %1</source>
        <translation>Categories: %1</translation>
    </message>
    <message>
        <source>Images: %1</source>
        <translation>Images: %1</translation>
    </message>
    <message>
        <source>Languages of the shop and of the project:</source>
        <translation>The shop&apos;s languages and the project&apos;s languages they went to:</translation>
    </message>
    <message>
        <source>%1 went to %2</source>
        <translation>%1 → %2</translation>
    </message>
    <message numerus="yes">
        <source>%n images are missing on the shop&apos;s server and were not imported:</source>
        <translation>
            <numerusform>%n image is missing on the shop&apos;s server and was not imported:</numerusform>
            <numerusform>%n images are missing on the shop&apos;s server and were not imported:</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n images of the shop could not be read and were not imported:</source>
        <translation>
            <numerusform>%n image of the shop could not be read and was not imported:</numerusform>
            <numerusform>%n images of the shop could not be read and were not imported:</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n categories are switched off in the shop:</source>
        <translation>
            <numerusform>%n category is switched off in the shop:</numerusform>
            <numerusform>%n categories are switched off in the shop:</numerusform>
        </translation>
    </message>
    <message>
        <source>Left out, as they name something the shop does not have:</source>
        <translation>Left out, as they name something the shop does not have:</translation>
    </message>
    <message numerus="yes">
        <source>%n product(s)</source>
        <translation>
            <numerusform>%n product</numerusform>
            <numerusform>%n products</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n product text(s) of a language</source>
        <translation>
            <numerusform>%n product text of a language</numerusform>
            <numerusform>%n product texts of a language</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n combination(s) or stock quantity(ies)</source>
        <translation>
            <numerusform>%n combination or stock quantity</numerusform>
            <numerusform>%n combinations or stock quantities</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n link(s) between a combination and an attribute</source>
        <translation>
            <numerusform>%n link between a combination and an attribute</numerusform>
            <numerusform>%n links between a combination and an attribute</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n link(s) between a combination and an image</source>
        <translation>
            <numerusform>%n link between a combination and an image</numerusform>
            <numerusform>%n links between a combination and an image</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n category(ies)</source>
        <translation>
            <numerusform>%n category</numerusform>
            <numerusform>%n categories</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n category text(s) of a language</source>
        <translation>
            <numerusform>%n category text of a language</numerusform>
            <numerusform>%n category texts of a language</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n link(s) between a product and a category</source>
        <translation>
            <numerusform>%n link between a product and a category</numerusform>
            <numerusform>%n links between a product and a category</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n image(s)</source>
        <translation>
            <numerusform>%n image</numerusform>
            <numerusform>%n images</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n attribute group(s) or text(s) of one</source>
        <translation>
            <numerusform>%n attribute group or text of one</numerusform>
            <numerusform>%n attribute groups or texts of one</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n attribute(s) or text(s) of one</source>
        <translation>
            <numerusform>%n attribute or text of one</numerusform>
            <numerusform>%n attributes or texts of one</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n characteristic(s) or text(s) of one</source>
        <translation>
            <numerusform>%n characteristic or text of one</numerusform>
            <numerusform>%n characteristics or texts of one</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n characteristic value(s) or text(s) of one</source>
        <translation>
            <numerusform>%n characteristic value or text of one</numerusform>
            <numerusform>%n characteristic values or texts of one</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n link(s) between a product and a characteristic value</source>
        <translation>
            <numerusform>%n link between a product and a characteristic value</numerusform>
            <numerusform>%n links between a product and a characteristic value</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n language(s)</source>
        <translation>
            <numerusform>%n language</numerusform>
            <numerusform>%n languages</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n other record(s) of the shop</source>
        <translation>
            <numerusform>%n other record of the shop</numerusform>
            <numerusform>%n other records of the shop</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>SlideImportError</name>
    <message>
        <source>The import stopped.</source>
        <translation>The import stopped.</translation>
    </message>
</context>
<context>
    <name>SqlSynchronizer</name>
    <message>
        <source>The data exchange with the shop was interrupted.</source>
        <translation>The data exchange with the shop was interrupted.</translation>
    </message>
    <message>
        <source>The shop sent a row of a table this program does not know.</source>
        <translation>The shop sent a row of a table this program does not know.</translation>
    </message>
    <message>
        <source>The shop sent a row of %1 without its unique id.</source>
        <translation>The shop sent a row of %1 without its unique id.</translation>
    </message>
    <message>
        <source>The project&apos;s database could not begin a transaction.</source>
        <translation>The project&apos;s database could not begin a transaction.</translation>
    </message>
    <message>
        <source>The shop did not say how many rows it holds for the project.</source>
        <translation>The shop did not say how many rows it holds for the project.</translation>
    </message>
    <message numerus="yes">
        <source>The shop refused %n row(s), which stay to be sent:</source>
        <translation>
            <numerusform>The shop refused %n row, which stays to be sent:</numerusform>
            <numerusform>The shop refused %n rows, which stay to be sent:</numerusform>
        </translation>
    </message>
    <message>
        <source>The shop answered a batch out of turn.</source>
        <translation>The shop answered a batch out of turn.</translation>
    </message>
    <message>
        <source>a row of %1 (%2)</source>
        <translation>a row of %1 (%2)</translation>
    </message>
    <message>
        <source>%1 &quot;%2&quot; (a row of %3)</source>
        <translation>%1 &quot;%2&quot; (a row of %3)</translation>
    </message>
    <message>
        <source>The project&apos;s database could not be read.</source>
        <translation>The project&apos;s database could not be read.</translation>
    </message>
    <message>
        <source>The shop&apos;s answer does not match the rows sent.</source>
        <translation>The shop&apos;s answer does not match the rows sent.</translation>
    </message>
    <message numerus="yes">
        <source>%n row(s) received from the shop wait for a row the shop did not send (first: %1 %2).</source>
        <translation>
            <numerusform>%n row received from the shop waits for a row the shop did not send (first: %1 %2).</numerusform>
            <numerusform>%n rows received from the shop wait for a row the shop did not send (first: %1 %2).</numerusform>
        </translation>
    </message>
    <message>
        <source>No project is open.</source>
        <translation>No project is open.</translation>
    </message>
</context>
<context>
    <name>SqliteFailure</name>
    <message>
        <source>the disk is full</source>
        <translation>the disk is full</translation>
    </message>
    <message>
        <source>another program is writing the project&apos;s file</source>
        <translation>another program is writing the project&apos;s file</translation>
    </message>
    <message>
        <source>a rule of the project&apos;s file refused it</source>
        <translation>a rule of the project&apos;s file refused it</translation>
    </message>
    <message>
        <source>the project&apos;s file can&apos;t be written</source>
        <translation>the project&apos;s file can&apos;t be written</translation>
    </message>
    <message>
        <source>the disk could not be read or written</source>
        <translation>the disk could not be read or written</translation>
    </message>
    <message>
        <source>the project&apos;s file is damaged</source>
        <translation>the project&apos;s file is damaged</translation>
    </message>
    <message>
        <source>the project&apos;s file can&apos;t be opened</source>
        <translation>the project&apos;s file can&apos;t be opened</translation>
    </message>
    <message>
        <source>the computer ran out of memory</source>
        <translation>the computer ran out of memory</translation>
    </message>
    <message>
        <source>a value is too large</source>
        <translation>a value is too large</translation>
    </message>
    <message>
        <source>the log says why</source>
        <translation>the log says why</translation>
    </message>
</context>
<context>
    <name>StripeV3CredentialsSettings</name>
    <message>
        <source>&quot;%1&quot; holds a secret key: enter the publishable key, which starts with &quot;%2&quot;.</source>
        <translation>&quot;%1&quot; holds a secret key: enter the publishable key, which starts with &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds a publishable key: enter the secret key, which starts with &quot;%2&quot;.</source>
        <translation>&quot;%1&quot; holds a publishable key: enter the secret key, which starts with &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds a test key: production mode takes the live key, which starts with &quot;%2&quot;.</source>
        <translation>&quot;%1&quot; holds a test key: production mode takes the live key, which starts with &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds a live key: the sandbox takes the test key, which starts with &quot;%2&quot;.</source>
        <translation>&quot;%1&quot; holds a live key: the sandbox takes the test key, which starts with &quot;%2&quot;.</translation>
    </message>
</context>
<context>
    <name>StripeV3CredentialsWidget</name>
    <message>
        <source>Publishable Key</source>
        <translation>Publishable key</translation>
    </message>
    <message>
        <source>Secret Key</source>
        <translation>Secret key</translation>
    </message>
</context>
<context>
    <name>SyncModificationStock</name>
    <message>
        <source>The project&apos;s database could not begin a transaction.</source>
        <translation>The project&apos;s database could not begin a transaction.</translation>
    </message>
    <message>
        <source>The stock changes applied by the shop could not be cleared from the project: %1</source>
        <translation>The stock changes applied by the shop could not be cleared from the project: %1</translation>
    </message>
</context>
<context>
    <name>SynchroFileDownload</name>
    <message>
        <source>The file &quot;%1&quot; can&apos;t be written in the project folder.</source>
        <translation>The file &quot;%1&quot; can&apos;t be written in the project folder.</translation>
    </message>
    <message>
        <source>The shop server&apos;s file &quot;%1&quot; is refused: it is too large or its answer is not usable.</source>
        <translation>The shop server&apos;s file &quot;%1&quot; is refused: it is too large or its answer is not usable.</translation>
    </message>
    <message>
        <source>The shop server&apos;s file &quot;%1&quot; changed during the transfer: it is fetched again next time.</source>
        <translation>The shop server&apos;s file &quot;%1&quot; changed during the transfer: it is fetched again next time.</translation>
    </message>
</context>
<context>
    <name>SynchroFileTransfer</name>
    <message>
        <source>The file transfer was stopped.</source>
        <translation>The file transfer was stopped.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is not a synchronised file of the project: it is not transferred.</source>
        <translation>The file &quot;%1&quot; is not a synchronised file of the project: it is not transferred.</translation>
    </message>
</context>
<context>
    <name>SynchroFileUpload</name>
    <message>
        <source>The file &quot;%1&quot; can&apos;t be read: it is not sent.</source>
        <translation>The file &quot;%1&quot; can&apos;t be read: it is not sent.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is larger than %2 MB: it is not sent.</source>
        <translation>The file &quot;%1&quot; is larger than %2 MB: it is not sent.</translation>
    </message>
    <message>
        <source>The shop server did not take the file &quot;%1&quot;.</source>
        <translation>The shop server did not take the file &quot;%1&quot;.</translation>
    </message>
</context>
<context>
    <name>SynchroServerFiles</name>
    <message>
        <source>the server connection of the project can&apos;t be read from the wallet: %1</source>
        <translation>the server connection of the project can&apos;t be read from the wallet: %1</translation>
    </message>
    <message>
        <source>The shop&apos;s server files can&apos;t be sent: %1</source>
        <translation>The shop&apos;s server files can&apos;t be sent: %1</translation>
    </message>
</context>
<context>
    <name>SystemPayCredentialsWidget</name>
    <message>
        <source>SystemPay Shop identifier</source>
        <translation>Shop identifier</translation>
    </message>
    <message>
        <source>SystemPay certificate</source>
        <translation>Certificate</translation>
    </message>
</context>
<context>
    <name>TabCombinationWidget</name>
    <message>
        <source>Declnaison tab</source>
        <translation>Combinations</translation>
    </message>
    <message>
        <source>You have to define Attributes groups to create declinaisons !</source>
        <translation>Create attribute groups first: combinations are made from them.</translation>
    </message>
    <message>
        <source>The attribute groups of the product could not be saved.</source>
        <translation>The attribute groups of the product could not be saved.</translation>
    </message>
    <message>
        <source>Generate</source>
        <translation>Generate</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>Set default declinaison</source>
        <translation>Make the selected combination the default one</translation>
    </message>
    <message>
        <source>Attributes groups attached to the product changed !
All declinaison will be cleared !
Do you want continu ?</source>
        <translation>The attribute groups of the product changed.
All its combinations will be removed.
Do you want to continue?</translation>
    </message>
    <message numerus="yes">
        <source>Are you sure you want to remove this declinaisons ?</source>
        <translation>
            <numerusform>Are you sure you want to remove this combination?</numerusform>
            <numerusform>Are you sure you want to remove these %n combinations?</numerusform>
        </translation>
    </message>
    <message>
        <source>Declinaisons are active because you have attributes groups attached to this product
%1</source>
        <translation>Combinations are active because attribute groups are attached to this product
%1</translation>
    </message>
    <message>
        <source>The combination %1 could not be saved.</source>
        <translation>The combination %1 could not be saved.</translation>
    </message>
    <message>
        <source>The combination %1 could not be removed.</source>
        <translation>The combination %1 could not be removed.</translation>
    </message>
    <message>
        <source>Manage the stock of the combinations</source>
        <translation>Manage the stock of the combinations</translation>
    </message>
    <message>
        <source>%1 of the combination %2: %3 on the product&apos;s price of %4 takes its price to %5, below zero. Change the impact or the product&apos;s price.</source>
        <translation>%1 of the combination %2: %3 on the product&apos;s price of %4 takes its price to %5, below zero. Change the impact or the product&apos;s price.</translation>
    </message>
</context>
<context>
    <name>TabDelivery</name>
    <message>
        <source>Dimensions</source>
        <translation>Dimensions</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>Depth</source>
        <translation>Depth</translation>
    </message>
    <message>
        <source>Weight</source>
        <translation>Weight</translation>
    </message>
    <message>
        <source>Available delivery ways</source>
        <translation>Available delivery methods</translation>
    </message>
    <message>
        <source>Delivery settings</source>
        <translation>Delivery</translation>
    </message>
    <message>
        <source>The delivery ways of the product could not be saved.</source>
        <translation>The delivery ways of the product could not be saved.</translation>
    </message>
</context>
<context>
    <name>TabDematResource</name>
    <message>
        <source>Demat resources description</source>
        <translation>The text and files that the customer receives after buying this product.</translation>
    </message>
    <message>
        <source>Demat Text code/license</source>
        <translation>Text, code or licence key</translation>
    </message>
    <message>
        <source>Demat resources files</source>
        <translation>Files to download</translation>
    </message>
    <message>
        <source>Click above to modify file list</source>
        <translation>Click above to change the list of files.</translation>
    </message>
    <message>
        <source>Dematerialized resources</source>
        <translation>Downloads</translation>
    </message>
    <message>
        <source>The downloadable files of the product could not all be saved.</source>
        <translation>The downloadable files of the product could not all be saved.</translation>
    </message>
</context>
<context>
    <name>TabGeneralWidget</name>
    <message>
        <source>New product</source>
        <translation>New product</translation>
    </message>
    <message>
        <source>Reset new property</source>
        <translation>Highlight as new</translation>
    </message>
    <message>
        <source>Stop new property</source>
        <translation>Stop highlighting</translation>
    </message>
    <message>
        <source>Caracteristics</source>
        <translation>Characteristics</translation>
    </message>
    <message>
        <source>Categories</source>
        <translation>Categories</translation>
    </message>
    <message>
        <source>Product image edition</source>
        <translation>Product images</translation>
    </message>
    <message>
        <source>Choose images attached to the product
you can change main image by drag &amp; drop</source>
        <translation>Choose the images of the product.
Drag and drop an image to make it the main one.</translation>
    </message>
    <message>
        <source>general title</source>
        <translation>General</translation>
    </message>
    <message>
        <source>The images of the product could not all be saved.</source>
        <translation>The images of the product could not all be saved.</translation>
    </message>
    <message>
        <source>The categories of the product could not be saved.</source>
        <translation>The categories of the product could not be saved.</translation>
    </message>
    <message>
        <source>The caracteristics of the product could not be saved.</source>
        <translation>The characteristics of the product could not be saved.</translation>
    </message>
    <message>
        <source>No highligting</source>
        <translation>Not highlighted as new</translation>
    </message>
    <message>
        <source>Remaining
%1</source>
        <translation>Time left
%1</translation>
    </message>
    <message>
        <source>Product not active</source>
        <translation>Inactive product</translation>
    </message>
    <message>
        <source>Active product</source>
        <translation>Active product</translation>
    </message>
    <message>
        <source>%1: enter the product&apos;s name in %2, the shop&apos;s default language: the shop shows no product without one.</source>
        <translation>%1: enter the product&apos;s name in %2, the shop&apos;s default language: the shop shows no product without one.</translation>
    </message>
</context>
<context>
    <name>TabPrice</name>
    <message>
        <source>Label when pricing null</source>
        <translation>Text shown when the price is 0</translation>
    </message>
    <message>
        <source>#TVA computation</source>
        <translation>Tax calculation</translation>
    </message>
    <message>
        <source>No tax rules defined !</source>
        <translation>No tax rules defined</translation>
    </message>
    <message>
        <source>Default global tax rule</source>
        <translation>Shop&apos;s default tax rule</translation>
    </message>
    <message>
        <source>%1: at %2, the catalogue promotion &quot;%3&quot; would sell this product at %4, below zero. Keep a higher price, or lower the promotion&apos;s discount first.</source>
        <translation>%1: at %2, the catalogue promotion &quot;%3&quot; would sell this product at %4, below zero. Keep a higher price, or lower the promotion&apos;s discount first.</translation>
    </message>
    <message>
        <source>%1 of the combination %2: %3 on the product&apos;s price of %4 sells it at %5; the catalogue promotion &quot;%6&quot; would sell it at %7, below zero. Change the impact or the product&apos;s price, or lower the promotion&apos;s discount first.</source>
        <translation>%1 of the combination %2: %3 on the product&apos;s price of %4 sells it at %5; the catalogue promotion &quot;%6&quot; would sell it at %7, below zero. Change the impact or the product&apos;s price, or lower the promotion&apos;s discount first.</translation>
    </message>
</context>
<context>
    <name>TabQuantity</name>
    <message>
        <source>default availability(refuse)</source>
        <translation>Default behaviour (refuse orders)</translation>
    </message>
    <message>
        <source>Refuse order</source>
        <translation>Refuse orders</translation>
    </message>
    <message>
        <source>Accept order</source>
        <translation>Accept orders</translation>
    </message>
    <message>
        <source>The stock change could not be saved.</source>
        <translation>The stock change could not be saved.</translation>
    </message>
    <message>
        <source>Quantity tab title</source>
        <translation>Quantities</translation>
    </message>
</context>
<context>
    <name>TabSEO</name>
    <message>
        <source>Url rewriting description</source>
        <translation>The end of the product page address. Use lower-case letters, digits and hyphens.</translation>
    </message>
</context>
<context>
    <name>TableCombinationWidget</name>
    <message>
        <source>Add new combination</source>
        <translation>Add new combination</translation>
    </message>
    <message>
        <source>Invalid declinaison</source>
        <translation>Invalid combination</translation>
    </message>
</context>
<context>
    <name>TableCustomer</name>
    <message>
        <source>F_PREFERED_LANG</source>
        <translation>Preferred language</translation>
    </message>
    <message>
        <source>F_VAT_NUMBER</source>
        <translation>VAT number</translation>
    </message>
    <message>
        <source>Consent IP address</source>
        <translation>Consent IP address</translation>
    </message>
    <message>
        <source>Consent date</source>
        <translation>Consent date</translation>
    </message>
    <message>
        <source>Consent version</source>
        <translation>Consent version</translation>
    </message>
    <message>
        <source>Private data removal date</source>
        <translation>Private data removal date</translation>
    </message>
    <message>
        <source>Basket</source>
        <translation>Basket</translation>
    </message>
</context>
<context>
    <name>TableOrder</name>
    <message>
        <source>CANCELED</source>
        <translation>Cancelled</translation>
    </message>
    <message>
        <source>WAITING_PAYMENT</source>
        <translation>Awaiting payment</translation>
    </message>
    <message>
        <source>PAYMENT_SUCCESS</source>
        <translation>Payment accepted</translation>
    </message>
    <message>
        <source>PAYMENT_ERROR</source>
        <translation>Payment error</translation>
    </message>
    <message>
        <source>PREPARING_ORDER</source>
        <translation>Being prepared</translation>
    </message>
    <message>
        <source>SHIPPED</source>
        <translation>Shipped</translation>
    </message>
    <message>
        <source>DELIVERED</source>
        <translation>Delivered</translation>
    </message>
    <message>
        <source>REFUNDED</source>
        <translation>Refunded</translation>
    </message>
    <message>
        <source>STATUS_READY_IN_PICKUP_POINT</source>
        <translation>Ready at the pickup point</translation>
    </message>
    <message>
        <source>Payment type check</source>
        <translation>Cheque</translation>
    </message>
    <message>
        <source>Payment type wire</source>
        <translation>Bank transfer</translation>
    </message>
    <message>
        <source>Payment type PaymentWhenDelivery</source>
        <translation>Payment on delivery</translation>
    </message>
    <message>
        <source>Delivery type</source>
        <translation>Delivery type</translation>
    </message>
    <message>
        <source>Receipt available</source>
        <translation>Receipt available</translation>
    </message>
    <message>
        <source>Invoice available</source>
        <translation>Invoice available</translation>
    </message>
    <message>
        <source>Information for the customer</source>
        <translation>Information for the customer</translation>
    </message>
    <message>
        <source>Unknown status (%1)</source>
        <translation>Unknown status (%1)</translation>
    </message>
</context>
<context>
    <name>TablePromoRulesWidget</name>
    <message>
        <source>Promo code %1</source>
        <translation>Promo code %1</translation>
    </message>
    <message>
        <source>Cart discount</source>
        <translation>Cart discount</translation>
    </message>
    <message>
        <source>Discount of %1 from %2 in cart</source>
        <translation>%1 off from %2 in the cart</translation>
    </message>
    <message>
        <source>Discount of %1 in products</source>
        <translation>%1 off these products</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Discount value</source>
        <translation>Discount value</translation>
    </message>
    <message>
        <source>Validity</source>
        <translation>Validity</translation>
    </message>
    <message>
        <source>The promotion rule on line %1 can&apos;t be read: remove it.</source>
        <translation>The promotion rule on line %1 can&apos;t be read: remove it.</translation>
    </message>
    <message>
        <source>Remove the rule &quot;%1&quot;?</source>
        <translation>Remove the rule &quot;%1&quot;?</translation>
    </message>
    <message numerus="yes">
        <source>Discount on %n product(s)</source>
        <translation>
            <numerusform>Discount on %n product</numerusform>
            <numerusform>Discount on %n products</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TableSelectableCountriesWidget</name>
    <message>
        <source>Zone</source>
        <translation>Zone</translation>
    </message>
    <message>
        <source>Are you sure you want to remove this rule ?</source>
        <translation>Are you sure you want to remove this zone?</translation>
    </message>
</context>
<context>
    <name>TableWidgetDeliveryDelegate</name>
    <message>
        <source>Delivery fee of %1, %2</source>
        <translation>Delivery fee of %1, %2</translation>
    </message>
</context>
<context>
    <name>TableWidgetDeliveryRanges</name>
    <message>
        <source>Zone already exists !</source>
        <translation>This zone is already in the grid.</translation>
    </message>
    <message>
        <source>Are you sure you remove selected range ?</source>
        <translation>Are you sure you want to remove the selected range?</translation>
    </message>
    <message>
        <source>Are you sure you remove selected zone ?</source>
        <translation>Are you sure you want to remove the selected zone?</translation>
    </message>
</context>
<context>
    <name>TableWidgetTaxRule</name>
    <message>
        <source>Delivery location</source>
        <translation>Delivery location</translation>
    </message>
    <message>
        <source>Applied VAT</source>
        <translation>Applied VAT</translation>
    </message>
    <message>
        <source>The tax rule on line %1 can&apos;t be read: edit it again or remove it.</source>
        <translation>The tax rule on line %1 can&apos;t be read: edit it again or remove it.</translation>
    </message>
</context>
<context>
    <name>TagManagerPanel</name>
    <message>
        <source>There are no tags.</source>
        <translation>There are no tags.</translation>
    </message>
</context>
<context>
    <name>TextEditorCMS</name>
    <message>
        <source>B</source>
        <translation>B</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Bold</translation>
    </message>
    <message>
        <source>I</source>
        <translation>I</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Italic</translation>
    </message>
    <message>
        <source>U</source>
        <translation>U</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Underline</translation>
    </message>
    <message>
        <source>List</source>
        <translation>List</translation>
    </message>
    <message>
        <source>Bulleted list</source>
        <translation>Bulleted list</translation>
    </message>
    <message>
        <source>Link</source>
        <translation>Link</translation>
    </message>
    <message>
        <source>Link to an address</source>
        <translation>Link to an address</translation>
    </message>
    <message>
        <source>Text per language</source>
        <translation>Text per language</translation>
    </message>
    <message>
        <source>This text is kept for each language of the shop</source>
        <translation>This text is kept for each language of the shop</translation>
    </message>
    <message>
        <source>Address of the link</source>
        <translation>Address of the link</translation>
    </message>
</context>
<context>
    <name>ThreadImportPresta</name>
    <message>
        <source>The import was cancelled: the project is as it was.</source>
        <translation>The import was cancelled: the project is as it was.</translation>
    </message>
    <message>
        <source>Open or create a project to import a shop into.</source>
        <translation>Open or create a project to import a shop into.</translation>
    </message>
</context>
<context>
    <name>ThreadSynchroGlobal</name>
    <message>
        <source>Stock update on the shop</source>
        <translation>Stock update on the shop</translation>
    </message>
    <message>
        <source>Download of files from the shop</source>
        <translation>Download of files from the shop</translation>
    </message>
    <message>
        <source>Upload of files to the shop</source>
        <translation>Upload of files to the shop</translation>
    </message>
    <message>
        <source>Sending of the shop&apos;s pending e-mails</source>
        <translation>Sending of the shop&apos;s pending e-mails</translation>
    </message>
    <message>
        <source>Sending of data to the shop</source>
        <translation>Sending of data to the shop</translation>
    </message>
    <message>
        <source>The shop&apos;s server files were not prepared for this synchronisation.</source>
        <translation>The shop&apos;s server files were not prepared for this synchronisation.</translation>
    </message>
    <message>
        <source>The shop&apos;s server files</source>
        <translation>The shop&apos;s server files</translation>
    </message>
</context>
<context>
    <name>TimeUtils</name>
    <message>
        <source>%1 d %2 h %3 min %4 s</source>
        <translation>%1 d %2 h %3 min %4 s</translation>
    </message>
</context>
<context>
    <name>ToolbarFrame</name>
    <message>
        <source>Back</source>
        <translation>Back</translation>
    </message>
</context>
<context>
    <name>TransactionSqlToken</name>
    <message>
        <source>Saving</source>
        <translation>Saving</translation>
    </message>
    <message>
        <source>Another program is writing the project&apos;s file: the save waits for it to finish...

Nothing is lost meanwhile. Stop leaves your changes as they are, not saved.</source>
        <translation>Another program is writing the project&apos;s file: the save waits for it to finish...

Nothing is lost meanwhile. Stop leaves your changes as they are, not saved.</translation>
    </message>
    <message>
        <source>Another program is writing the project&apos;s file: nothing was saved, and nothing was lost.</source>
        <translation>Another program is writing the project&apos;s file: nothing was saved, and nothing was lost.</translation>
    </message>
</context>
<context>
    <name>TreeCategoriesWidget</name>
    <message>
        <source>No available categories !</source>
        <translation>No categories available.</translation>
    </message>
    <message>
        <source>Home category</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>Add new category</source>
        <translation>Add new category</translation>
    </message>
    <message>
        <source>New Item</source>
        <translation>New category</translation>
    </message>
    <message>
        <source>Can&apos;t remove category item with children !</source>
        <translation>A category that has subcategories cannot be removed.</translation>
    </message>
    <message>
        <source>Can&apos;t remove ROOT category !</source>
        <translation>The root category cannot be removed.</translation>
    </message>
    <message numerus="yes">
        <source>The category &quot;%1&quot; holds %n product(s).</source>
        <translation>
            <numerusform>The category &quot;%1&quot; holds %n product.</numerusform>
            <numerusform>The category &quot;%1&quot; holds %n products.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Remove it? Each of its products stays in its other categories; one that has no other goes to &quot;%1&quot;.</source>
        <translation>
            <numerusform>Remove it? The product stays in its other categories; if it has none, it goes to &quot;%1&quot;.</numerusform>
            <numerusform>Remove it? Each product stays in its other categories; one that has none goes to &quot;%1&quot;.</numerusform>
        </translation>
    </message>
    <message>
        <source>Removing categories</source>
        <translation>Removing categories</translation>
    </message>
    <message>
        <source>The products of the removed categories are moved to the categories that stay...</source>
        <translation>The products of the removed categories are moved to the categories that stay...</translation>
    </message>
    <message>
        <source>The products of this category can&apos;t be read (%1); it is kept.</source>
        <translation>The products of this category could not be read (%1), so the category was kept.</translation>
    </message>
</context>
<context>
    <name>ViewAttributes</name>
    <message>
        <source>Add new attribute</source>
        <translation>Add new attribute</translation>
    </message>
</context>
<context>
    <name>ViewCaracteristiques</name>
    <message>
        <source>Add new Caracteristic group</source>
        <translation>Add a characteristic</translation>
    </message>
    <message>
        <source>New caracteristic</source>
        <translation>New characteristic</translation>
    </message>
</context>
<context>
    <name>ViewCaracteristiquesValues</name>
    <message>
        <source>Add new Caracteristic</source>
        <translation>Add a value</translation>
    </message>
</context>
<context>
    <name>ViewGroupAttributes</name>
    <message>
        <source>Add new attribute group</source>
        <translation>Add new attribute group</translation>
    </message>
    <message>
        <source>New group</source>
        <translation>New group</translation>
    </message>
</context>
<context>
    <name>ViewLanguages</name>
    <message numerus="yes">
        <source>%n product(s)</source>
        <translation>
            <numerusform>%n product</numerusform>
            <numerusform>%n products</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n category(ies)</source>
        <translation>
            <numerusform>%n category</numerusform>
            <numerusform>%n categories</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n attribute group(s)</source>
        <translation>
            <numerusform>%n attribute group</numerusform>
            <numerusform>%n attribute groups</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n attribute(s)</source>
        <translation>
            <numerusform>%n attribute</numerusform>
            <numerusform>%n attributes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n characteristic(s)</source>
        <translation>
            <numerusform>%n characteristic</numerusform>
            <numerusform>%n characteristics</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n characteristic value(s)</source>
        <translation>
            <numerusform>%n characteristic value</numerusform>
            <numerusform>%n characteristic values</numerusform>
        </translation>
    </message>
    <message>
        <source>Add a language</source>
        <translation>Add a language</translation>
    </message>
    <message>
        <source>The language could not be added: the database refused it.</source>
        <translation>The language could not be added: the database refused it.</translation>
    </message>
    <message numerus="yes">
        <source>%n other text(s)</source>
        <translation>
            <numerusform>%n other text</numerusform>
            <numerusform>%n other texts</numerusform>
        </translation>
    </message>
    <message>
        <source>Can&apos;t remove all langs !</source>
        <translation>The shop needs at least one language: the last one can&apos;t be removed.</translation>
    </message>
    <message>
        <source>Are you sure you remove lang %1 ?</source>
        <translation>Remove the language %1?</translation>
    </message>
    <message>
        <source>No text of the shop is written in it.</source>
        <translation>No text of the shop is written in it.</translation>
    </message>
    <message>
        <source>Its texts are removed with it: %1.</source>
        <translation>Its texts are removed with it: the texts of %1 in that language.</translation>
    </message>
    <message>
        <source>The languages could not be saved: the database refused the change. The languages shown are those stored.</source>
        <translation>The languages could not be saved: the database refused the change. The languages shown are those stored.</translation>
    </message>
    <message>
        <source>The storefront has no texts in %1: its pages and e-mails are written in %2 only. Write them in Application messages before customers use the shop in this language.</source>
        <translation>The storefront has no texts in %1: its pages and e-mails are written in %2 only. Write them in Application messages before customers use the shop in this language.</translation>
    </message>
</context>
<context>
    <name>ViewModules</name>
    <message>
        <source>No config available for this element !</source>
        <translation>This element has no settings to configure.</translation>
    </message>
    <message>
        <source>The settings of this module can&apos;t be read: it can&apos;t be edited.</source>
        <translation>The settings of this module can&apos;t be read: it can&apos;t be edited.</translation>
    </message>
    <message>
        <source>The change could not be saved; the modules are shown as stored.</source>
        <translation>The change could not be saved; the modules are shown as stored.</translation>
    </message>
</context>
<context>
    <name>VirementSettings</name>
    <message>
        <source>The bank details are those of the demo shop: replace them with your own.</source>
        <translation>The bank details are those of the demo shop: replace them with your own.</translation>
    </message>
    <message>
        <source>Enter the owner of the account.</source>
        <translation>Enter the owner of the account.</translation>
    </message>
    <message>
        <source>Enter the identifier of the account.</source>
        <translation>Enter the identifier of the account.</translation>
    </message>
</context>
<context>
    <name>VirementSettingsWidget</name>
    <message>
        <source>Owner account</source>
        <translation>Account owner</translation>
    </message>
    <message>
        <source>IBAN bank identifier</source>
        <translation>IBAN and BIC</translation>
    </message>
    <message>
        <source>Classic bank identifier</source>
        <translation>Other account identifier</translation>
    </message>
    <message>
        <source>IBAN code</source>
        <translation>IBAN</translation>
    </message>
    <message>
        <source>BIC - Swift</source>
        <translation>BIC (SWIFT code)</translation>
    </message>
    <message>
        <source>Bank address</source>
        <translation>Bank address</translation>
    </message>
</context>
<context>
    <name>WebServerAPI</name>
    <message>
        <source>The FTP folder &quot;%1&quot; is refused: it may not hold &quot;..&quot;, &quot;.&quot; or &quot;\&quot;.</source>
        <translation>The FTP folder &quot;%1&quot; is refused: it may not hold &quot;..&quot;, &quot;.&quot; or &quot;\&quot;.</translation>
    </message>
    <message>
        <source>The script&apos;s folder or name is not a plain name.</source>
        <translation>The script&apos;s folder or name is not a plain name.</translation>
    </message>
    <message>
        <source>The script %1 is missing from the program.</source>
        <translation>The script %1 is missing from the program.</translation>
    </message>
    <message>
        <source>The script %1 can&apos;t be put on the host: %2</source>
        <translation>The script %1 can&apos;t be put on the host: %2</translation>
    </message>
    <message>
        <source>These files could not be removed from the host: %1</source>
        <translation>These files could not be removed from the host: %1</translation>
    </message>
</context>
<context>
    <name>WebServiceRequest</name>
    <message>
        <source>The web service&apos;s entry file &quot;%1&quot; is not a PHP file name.</source>
        <translation>The web service&apos;s entry file &quot;%1&quot; is not a PHP file name.</translation>
    </message>
    <message>
        <source>The project has no shop address: install or join a shop first.</source>
        <translation>The project has no shop address: install or join a shop first.</translation>
    </message>
    <message>
        <source>The shop address is not usable: it must be an http:// or https:// address whose path holds only letters, digits and the characters . - _ ~ /</source>
        <translation>The shop address is not usable: it must be an http:// or https:// address whose path holds only letters, digits and the characters . - _ ~ /</translation>
    </message>
    <message>
        <source>The parameters of %1/%2 are not a JSON object.</source>
        <translation>The parameters of %1/%2 are not a JSON object.</translation>
    </message>
    <message>
        <source>The request was stopped.</source>
        <translation>The request was stopped.</translation>
    </message>
    <message>
        <source>No shop admin password was given: the server was not asked.</source>
        <translation>No shop admin password was given: the server was not asked.</translation>
    </message>
    <message>
        <source>The shop server refused the request (server code %1).</source>
        <translation>The shop server refused the request (server code %1).</translation>
    </message>
    <message numerus="yes">
        <source>Too many wrong passwords: try again in %n second(s).</source>
        <translation>
            <numerusform>Too many wrong passwords: try again in %n second.</numerusform>
            <numerusform>Too many wrong passwords: try again in %n seconds.</numerusform>
        </translation>
    </message>
    <message>
        <source>The shop server %1 sent an incomplete answer.</source>
        <translation>The shop server %1 sent an incomplete answer.</translation>
    </message>
    <message>
        <source>%1 did not answer as a shop server (HTTP status %2): check the shop address and that the shop is installed there.</source>
        <translation>%1 did not answer as a shop server (HTTP status %2): check the shop address and that the shop is installed there.</translation>
    </message>
</context>
<context>
    <name>WidgetCustomLevel1</name>
    <message>
        <source>CC_COLOR_BACKGROUND</source>
        <translation>Page background</translation>
    </message>
    <message>
        <source>CC_BG_LEVEL1</source>
        <translation>Background of the main blocks</translation>
    </message>
    <message>
        <source>CC_BG_LEVEL2</source>
        <translation>Background of the sub-blocks</translation>
    </message>
    <message>
        <source>CC_BG_LEVEL3</source>
        <translation>Background of the highlighted areas</translation>
    </message>
    <message>
        <source>CC_DOMINANT_COLOR</source>
        <translation>Dominant colour</translation>
    </message>
    <message>
        <source>CC_DOMINANT_COLOR_DARK</source>
        <translation>Dominant colour, dark</translation>
    </message>
    <message>
        <source>CC_DOMINANT_COLOR_INVERSE</source>
        <translation>Text on the dominant colour</translation>
    </message>
    <message>
        <source>CC_BORDER_MAIN_BLOC</source>
        <translation>Border of the main blocks</translation>
    </message>
    <message>
        <source>CC_BORDER_SUB_BLOC</source>
        <translation>Border of the sub-blocks</translation>
    </message>
    <message>
        <source>CC_COLOR_TEXT_FONCEE</source>
        <translation>Dark text (and typed text)</translation>
    </message>
    <message>
        <source>CC_COLOR_TEXT_MEDIUM</source>
        <translation>Medium text</translation>
    </message>
    <message>
        <source>CC_COLOR_TEXT_CLAIR</source>
        <translation>Light text</translation>
    </message>
    <message>
        <source>Customization level 1</source>
        <translation>Storefront design</translation>
    </message>
    <message>
        <source>Display logo tlmarket in header top</source>
        <translation>Show the Tessaline Market logo in the page header</translation>
    </message>
    <message>
        <source>Display name tlmarket in header top</source>
        <translation>Show the Tessaline Market name in the page header</translation>
    </message>
    <message>
        <source>Display facets in bloc left</source>
        <translation>Show the search filters on the left of product lists</translation>
    </message>
    <message>
        <source>Display sorting products combobox</source>
        <translation>Show the sorting box of product lists</translation>
    </message>
    <message>
        <source>Crop images in a square</source>
        <translation>Crop product images to a square</translation>
    </message>
    <message>
        <source>Nb images per page in listing</source>
        <translation>Products per page in lists</translation>
    </message>
    <message>
        <source>Never display stock</source>
        <translation>Never show the stock</translation>
    </message>
    <message>
        <source>Always display stock</source>
        <translation>Always show the stock</translation>
    </message>
    <message>
        <source>Display remaining stock before out of stock</source>
        <translation>Show the remaining stock from</translation>
    </message>
    <message>
        <source>Choose predefined style</source>
        <translation>Choose a predefined style...</translation>
    </message>
    <message>
        <source>Background colors</source>
        <translation>Background colours</translation>
    </message>
    <message>
        <source>Dominant colors</source>
        <translation>Dominant colours</translation>
    </message>
    <message>
        <source>Border colors</source>
        <translation>Border colours</translation>
    </message>
    <message>
        <source>Text colors</source>
        <translation>Text colours</translation>
    </message>
</context>
<context>
    <name>WidgetDeliveryZoneSetting</name>
    <message>
        <source>Add geographic zone</source>
        <translation>Add a geographic zone</translation>
    </message>
    <message>
        <source>Add delivery range</source>
        <translation>Add a delivery range</translation>
    </message>
    <message>
        <source>Selected zone : %1</source>
        <translation>Selected zone: %1</translation>
    </message>
    <message>
        <source>This delivery grid has no price: give a price to at least one zone.</source>
        <translation>This delivery grid has no price: give a price to at least one zone.</translation>
    </message>
</context>
<context>
    <name>WidgetDisplayAddress</name>
    <message>
        <source>No address</source>
        <translation>No address</translation>
    </message>
</context>
<context>
    <name>WidgetEditionCustomer</name>
    <message>
        <source>Email</source>
        <translation>Email</translation>
    </message>
    <message>
        <source>Modify</source>
        <translation>Modify</translation>
    </message>
    <message>
        <source>Account creation</source>
        <translation>Account created</translation>
    </message>
</context>
<context>
    <name>WidgetEditionOrder</name>
    <message>
        <source>Order identifier</source>
        <translation>Order number</translation>
    </message>
    <message>
        <source>Order status</source>
        <translation>Order status</translation>
    </message>
    <message>
        <source>Order total amount</source>
        <translation>Total amount</translation>
    </message>
    <message>
        <source>Type payment</source>
        <translation>Payment method</translation>
    </message>
    <message>
        <source>Order total Tax</source>
        <translation>Total tax</translation>
    </message>
    <message>
        <source>Order total products HT</source>
        <translation>Products total (tax excl.)</translation>
    </message>
    <message>
        <source>Order total shipping</source>
        <translation>Shipping total</translation>
    </message>
    <message>
        <source>Order total discount</source>
        <translation>Discount total</translation>
    </message>
    <message>
        <source>F_ORDER_INVOICE_REF</source>
        <translation>Invoice reference</translation>
    </message>
    <message>
        <source>Modify order or change current statut</source>
        <translation>Change the order status or its invoice details</translation>
    </message>
    <message>
        <source>Change order status</source>
        <translation>Change order status</translation>
    </message>
    <message>
        <source>Extra information description</source>
        <translation>Information for the customer</translation>
    </message>
    <message>
        <source>Cart</source>
        <translation>Cart</translation>
    </message>
    <message>
        <source>Customer</source>
        <translation>Customer</translation>
    </message>
    <message>
        <source>Undefined customer</source>
        <translation>No customer account</translation>
    </message>
    <message>
        <source>Delivery address</source>
        <translation>Delivery address</translation>
    </message>
    <message>
        <source>Billing address</source>
        <translation>Billing address</translation>
    </message>
</context>
<context>
    <name>WidgetEditionPayments</name>
    <message>
        <source>Warning payment are disabled</source>
        <translation>Payments are disabled: your shop works as a showcase and takes no orders.</translation>
    </message>
    <message>
        <source>Description payment list</source>
        <translation>The payment methods your customers can choose from when they order. Double-click a method to change its settings.</translation>
    </message>
    <message>
        <source>Description mode vitrine</source>
        <translation>In showcase mode the shop shows your products and prices, but customers cannot order or pay.</translation>
    </message>
    <message>
        <source>Disable payment (mode vitrine)</source>
        <translation>Disable payments (showcase mode)</translation>
    </message>
    <message>
        <source>The payment settings of this shop could not be read.</source>
        <translation>The payment settings of this shop could not be read.</translation>
    </message>
    <message>
        <source>Your shop is online, but these payment methods use test credentials and take no real payment: %1</source>
        <translation>Your shop is online, but these payment methods use test credentials and take no real payment: %1</translation>
    </message>
</context>
<context>
    <name>WidgetEditionPersonalisation</name>
    <message>
        <source>The shop&apos;s settings can&apos;t be read: its design can&apos;t be changed.</source>
        <translation>The shop&apos;s settings can&apos;t be read: its design can&apos;t be changed.</translation>
    </message>
    <message>
        <source>The design could not be saved. Your changes are kept on the page and saved with the next one.</source>
        <translation>The design could not be saved. Your changes are kept on the page and saved with the next one.</translation>
    </message>
</context>
<context>
    <name>WidgetEditionRange</name>
    <message>
        <source>Selected range</source>
        <translation>Selected range</translation>
    </message>
    <message>
        <source>Delete range</source>
        <translation>Delete the range</translation>
    </message>
    <message>
        <source>Upper bound of the range: enter a number above %1.</source>
        <translation>Upper bound of the range: enter a number above %1.</translation>
    </message>
    <message>
        <source>Upper bound of the range: enter a number above %1 and below %2.</source>
        <translation>Upper bound of the range: enter a number above %1 and below %2.</translation>
    </message>
    <message>
        <source>The currency %1 has no decimals.</source>
        <translation>The currency %1 has no decimals.</translation>
    </message>
    <message numerus="yes">
        <source>Amounts in %1 take at most %n decimal(s).</source>
        <translation>
            <numerusform>Amounts in %1 take at most %n decimal.</numerusform>
            <numerusform>Amounts in %1 take at most %n decimals.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>WidgetEditionReglesFraisPort</name>
    <message>
        <source>Description delivery list</source>
        <translation>Your delivery ways: add one per carrier or kind of shipping, and set its fees by zone.</translation>
    </message>
    <message>
        <source>Description Selectable countries</source>
        <translation>Countries that customers may choose as delivery destination in the delivery form of your shop.</translation>
    </message>
    <message>
        <source>Phone mandatory in delivery form</source>
        <translation>Phone number required in the delivery form</translation>
    </message>
</context>
<context>
    <name>WidgetEditionTaxes</name>
    <message>
        <source>Description tax rules list</source>
        <translation>Each tax rule says which VAT rate applies where the order is delivered. The first rule of the list is the shop&apos;s default tax rule: products without a tax rule of their own use it. Drag a rule to the first place to make it the default.</translation>
    </message>
    <message>
        <source>Price taxes formatting</source>
        <translation>How the shop shows prices</translation>
    </message>
    <message>
        <source>DISPLAY_PRICES_PREFER_TTC_WITHOUT_SUFFIX</source>
        <translation>Prices including tax</translation>
    </message>
    <message>
        <source>DISPLAY_PRICES_PREFER_TTC_WITH_SUFFIX</source>
        <translation>Prices including tax, marked &quot;incl. tax&quot;</translation>
    </message>
    <message>
        <source>DISPLAY_PRICES_PREFER_HT_WITH_SUFFIX</source>
        <translation>Prices excluding tax, marked &quot;excl. tax&quot;</translation>
    </message>
    <message>
        <source>The default tax rule and the price display could not be saved.</source>
        <translation>The default tax rule and the price display could not be saved.</translation>
    </message>
</context>
<context>
    <name>WidgetEditionZone</name>
    <message>
        <source>Edit zone</source>
        <translation>Edit the zone</translation>
    </message>
    <message>
        <source>Delete zone</source>
        <translation>Delete the zone</translation>
    </message>
</context>
<context>
    <name>WidgetExportStatistics</name>
    <message>
        <source>Export description</source>
        <translation>Export the orders or the customers created in a period as a CSV file, to open in a spreadsheet. Tick the fields to export and drag them into the order of the columns.</translation>
    </message>
    <message>
        <source>Filtering</source>
        <translation>Period</translation>
    </message>
    <message>
        <source>Start report</source>
        <translation>From</translation>
    </message>
    <message>
        <source>End report</source>
        <translation>To</translation>
    </message>
    <message>
        <source>Choose fields</source>
        <translation>Fields</translation>
    </message>
    <message>
        <source>Change Filepath</source>
        <translation>Change file</translation>
    </message>
    <message>
        <source>Value separator</source>
        <translation>Value separator</translation>
    </message>
    <message>
        <source>Number format</source>
        <translation>Number format</translation>
    </message>
    <message>
        <source>Generate file</source>
        <translation>Generate file</translation>
    </message>
    <message>
        <source>Orders report</source>
        <translation>Orders report</translation>
    </message>
    <message>
        <source>Customers report</source>
        <translation>Customers report</translation>
    </message>
    <message>
        <source>comma (Drive google sheet)</source>
        <translation>Comma (Google Sheets)</translation>
    </message>
    <message>
        <source>semicolon (Ms Excel)</source>
        <translation>Semicolon (Microsoft Excel)</translation>
    </message>
    <message>
        <source>The number format uses the value separator as decimal separator: choose another number format or value separator.</source>
        <translation>The number format uses the value separator as decimal separator: choose another number format or value separator.</translation>
    </message>
    <message>
        <source>Choose a generation filepath</source>
        <translation>Choose the file to generate.</translation>
    </message>
    <message>
        <source>The file %1 already exists. Replace it ?</source>
        <translation>The file %1 already exists. Replace it?</translation>
    </message>
    <message>
        <source>Cant open %1 !</source>
        <translation>Can&apos;t open %1!</translation>
    </message>
    <message>
        <source>The report could not be written: %1</source>
        <translation>The report could not be written: %1</translation>
    </message>
    <message>
        <source>The report could not be written to %1: %2</source>
        <translation>The report could not be written to %1: %2</translation>
    </message>
    <message>
        <source>Nothing generated !</source>
        <translation>Nothing generated: no row in this period, no file written.</translation>
    </message>
    <message>
        <source>%1 is not a regular file: choose another file for the report.</source>
        <translation>%1 is not a regular file: choose another file for the report.</translation>
    </message>
    <message>
        <source>no space left on the device</source>
        <translation>no space left on the device</translation>
    </message>
    <message numerus="yes">
        <source>Last %n day(s)</source>
        <translation>
            <numerusform>Last day</numerusform>
            <numerusform>Last %n days</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n row(s) written to %1</source>
        <translation>
            <numerusform>%n row written to %1.</numerusform>
            <numerusform>%n rows written to %1.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>WidgetGeneral</name>
    <message>
        <source>Shop global Internet address</source>
        <translation>Shop internet address</translation>
    </message>
    <message>
        <source>Email contact</source>
        <translation>Contact e-mail</translation>
    </message>
    <message>
        <source>Email Tester</source>
        <translation>Send a test e-mail</translation>
    </message>
    <message>
        <source>contact@my-shop.com</source>
        <translation>contact@my-shop.com</translation>
    </message>
    <message>
        <source>Your shop is not installed</source>
        <translation>Your shop is not installed</translation>
    </message>
    <message>
        <source>Modify</source>
        <translation>Modify</translation>
    </message>
    <message>
        <source>title EmailTesterDialog shop not connnected</source>
        <translation>Shop not installed</translation>
    </message>
    <message>
        <source>desc mailTesterDialog shop not connnected</source>
        <translation>Install your shop on its server before sending a test e-mail: the server sends it.</translation>
    </message>
    <message>
        <source>Shop name for contact</source>
        <translation>Shop name in e-mails and contacts</translation>
    </message>
    <message>
        <source>Advanced email settings</source>
        <translation>E-mail sending settings...</translation>
    </message>
    <message>
        <source>Logo shop</source>
        <translation>Shop logo</translation>
    </message>
    <message>
        <source>Vendor mail signature</source>
        <translation>Signature of the e-mails sent to you</translation>
    </message>
    <message>
        <source>Shop zone</source>
        <translation>Shop country and address</translation>
    </message>
    <message>
        <source>Shop postal address</source>
        <translation>Shop postal address</translation>
    </message>
    <message>
        <source>Customer legal points</source>
        <translation>Legal information for customers</translation>
    </message>
    <message>
        <source>Legal page</source>
        <translation>Legal notice page</translation>
    </message>
    <message>
        <source>RGPD info page</source>
        <translation>Privacy (GDPR) page</translation>
    </message>
    <message>
        <source>The shop&apos;s settings can&apos;t be read: the e-mail settings can&apos;t be changed.</source>
        <translation>The shop&apos;s settings can&apos;t be read: the e-mail settings can&apos;t be changed.</translation>
    </message>
    <message>
        <source>No country chosen</source>
        <translation>No country chosen</translation>
    </message>
    <message>
        <source>the logo can&apos;t be stored</source>
        <translation>the logo can&apos;t be stored</translation>
    </message>
    <message>
        <source>the shop&apos;s settings can&apos;t be stored</source>
        <translation>the shop&apos;s settings can&apos;t be stored</translation>
    </message>
    <message numerus="yes">
        <source>Cut to %1 characters: the last %n character(s) were left out.</source>
        <translation>
            <numerusform>Cut to %1 characters: the last character was left out.</numerusform>
            <numerusform>Cut to %1 characters: the last %n were left out.</numerusform>
        </translation>
    </message>
    <message>
        <source>the contact e-mail &quot;%1&quot; is not an e-mail address: enter a complete one, such as name@example.com</source>
        <translation>the contact e-mail &quot;%1&quot; is not an e-mail address: enter a complete one, such as name@example.com</translation>
    </message>
</context>
<context>
    <name>WidgetGestionDevises</name>
    <message>
        <source>Change devise</source>
        <translation>Change the currency...</translation>
    </message>
    <message>
        <source>The currency could not be changed: the database refused it.</source>
        <translation>The currency could not be changed: the database refused it.</translation>
    </message>
    <message>
        <source>Change the shop&apos;s currency from %1 to %2?</source>
        <translation>Change the shop&apos;s currency from %1 to %2?</translation>
    </message>
    <message>
        <source>Nothing is converted: prices and promotion amounts keep their numbers (%1 becomes %2).</source>
        <translation>Nothing is converted: prices and promotion amounts keep their numbers (%1 becomes %2).</translation>
    </message>
    <message>
        <source>%1 has no decimals: prices with tax and amounts are typed without them; a stored amount keeps its decimals until it is changed: lists show it in whole units, its field and the list&apos;s tooltip as stored.</source>
        <translation>%1 has no decimals: prices with tax and amounts are typed without them; a stored amount keeps its decimals until it is changed: lists show it in whole units, its field and the list&apos;s tooltip as stored.</translation>
    </message>
    <message numerus="yes">
        <source>%1 has %n decimal(s): prices with tax and amounts are typed with as many at most; a stored amount keeps its own until it is changed: lists show it rounded to %n decimal(s), its field and the list&apos;s tooltip as stored.</source>
        <translation>
            <numerusform>%1 has %n decimal: prices with tax and amounts are typed with as many at most; a stored amount keeps its own until it is changed: lists show it rounded to %n decimal, its field and the list&apos;s tooltip as stored.</numerusform>
            <numerusform>%1 has %n decimals: prices with tax and amounts are typed with as many at most; a stored amount keeps its own until it is changed: lists show it rounded to %n decimals, its field and the list&apos;s tooltip as stored.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>WidgetGestionLangues</name>
    <message>
        <source>Add a language</source>
        <translation>Add a language</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
</context>
<context>
    <name>WidgetGlobalParameters</name>
    <message>
        <source>Languages</source>
        <translation>Languages</translation>
    </message>
    <message>
        <source>Currencies</source>
        <translation>Currency</translation>
    </message>
</context>
<context>
    <name>WidgetGlobalPromotion</name>
    <message>
        <source>Management of new products</source>
        <translation>New products</translation>
    </message>
    <message>
        <source>new product management description</source>
        <translation>The shop highlights a new product for this number of days after it is created.</translation>
    </message>
    <message>
        <source>Duration of new product</source>
        <translation>New for</translation>
    </message>
    <message>
        <source>days</source>
        <translation>days</translation>
    </message>
    <message>
        <source>Catalog promotion</source>
        <translation>Catalogue promotions</translation>
    </message>
    <message>
        <source>Cart promotion</source>
        <translation>Cart promotions</translation>
    </message>
    <message>
        <source>Display promo code box in payment page</source>
        <translation>Show the promo code box on the payment page</translation>
    </message>
    <message>
        <source>The promotions of this shop could not be read.</source>
        <translation>The promotions of this shop could not be read.</translation>
    </message>
    <message>
        <source>The promotions could not be saved. Your changes are kept on this page and saved with the next one.</source>
        <translation>The promotions could not be saved. Your changes are kept on this page and saved with the next one.</translation>
    </message>
    <message>
        <source>Add a rule</source>
        <translation>Add a rule</translation>
    </message>
    <message>
        <source>Remove the selected rule</source>
        <translation>Remove the selected rule</translation>
    </message>
    <message>
        <source>Edit the selected rule</source>
        <translation>Edit the selected rule</translation>
    </message>
    <message>
        <source>A product counts as new for 1 to 9999 days.</source>
        <translation>A product counts as new for 1 to 9999 days.</translation>
    </message>
</context>
<context>
    <name>WidgetGlobalWarning</name>
    <message>
        <source>Dismiss this message</source>
        <translation>Dismiss this message</translation>
    </message>
</context>
<context>
    <name>WidgetListingDelivery</name>
    <message>
        <source>Add a new delivery system</source>
        <translation>Add a new delivery way</translation>
    </message>
    <message>
        <source>No other delivery system available !</source>
        <translation>No other delivery way is available.</translation>
    </message>
</context>
<context>
    <name>WidgetListingEditModule</name>
    <message>
        <source>Add</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Only one module of type %1</source>
        <translation>Your shop can only have one %1.</translation>
    </message>
    <message>
        <source>The module could not be saved.</source>
        <translation>The module could not be saved.</translation>
    </message>
</context>
<context>
    <name>WidgetListingPayment</name>
    <message>
        <source>Add a new payment system</source>
        <translation>Add a payment method</translation>
    </message>
    <message>
        <source>No other payment system available !</source>
        <translation>Every available payment method is already in your shop.</translation>
    </message>
</context>
<context>
    <name>WidgetListingTaxRules</name>
    <message>
        <source>Add a new tax rule</source>
        <translation>Add a new tax rule</translation>
    </message>
    <message>
        <source>Remove the tax rule &quot;%1&quot;?</source>
        <translation>Remove the tax rule &quot;%1&quot;?</translation>
    </message>
    <message numerus="yes">
        <source>Remove the %n selected tax rules?</source>
        <translation>
            <numerusform>Remove the selected tax rule?</numerusform>
            <numerusform>Remove the %n selected tax rules?</numerusform>
        </translation>
    </message>
    <message>
        <source>It is the shop&apos;s default tax rule, and no other rule is left: the shop then has no tax rule.</source>
        <translation>It is the shop&apos;s default tax rule, and no other rule is left: the shop then has no tax rule.</translation>
    </message>
    <message>
        <source>It is the shop&apos;s default tax rule: &quot;%1&quot; then becomes the default rule.</source>
        <translation>It is the shop&apos;s default tax rule: &quot;%1&quot; then becomes the default rule.</translation>
    </message>
    <message>
        <source>The products that use it can&apos;t be counted.</source>
        <translation>The products that use it can&apos;t be counted.</translation>
    </message>
    <message>
        <source>No product uses it.</source>
        <translation>No product uses it.</translation>
    </message>
    <message numerus="yes">
        <source>%n product(s) use it.</source>
        <translation>
            <numerusform>%n product uses it.</numerusform>
            <numerusform>%n products use it.</numerusform>
        </translation>
    </message>
    <message>
        <source>Their prices excluding tax stay as they are; they are then sold without tax, at their price excluding tax.</source>
        <translation>Their prices excluding tax stay as they are; they are then sold without tax, at their price excluding tax.</translation>
    </message>
    <message>
        <source>Their prices excluding tax stay as they are; their prices including tax then follow the default rule, &quot;%1&quot;.</source>
        <translation>Their prices excluding tax stay as they are; their prices including tax then follow the default rule, &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>The products that use them can&apos;t be counted.</source>
        <translation>The products that use them can&apos;t be counted.</translation>
    </message>
    <message>
        <source>No product uses them.</source>
        <translation>No product uses them.</translation>
    </message>
    <message numerus="yes">
        <source>%n product(s) use them.</source>
        <translation>
            <numerusform>%n product uses them.</numerusform>
            <numerusform>%n products use them.</numerusform>
        </translation>
    </message>
    <message>
        <source>Make &quot;%1&quot; the shop&apos;s default tax rule, in place of &quot;%2&quot;?</source>
        <translation>Make &quot;%1&quot; the shop&apos;s default tax rule, in place of &quot;%2&quot;?</translation>
    </message>
    <message>
        <source>The products priced by the default rule can&apos;t be counted.</source>
        <translation>The products priced by the default rule can&apos;t be counted.</translation>
    </message>
    <message>
        <source>No product is priced by the default rule: no price changes.</source>
        <translation>No product is priced by the default rule: no price changes.</translation>
    </message>
    <message numerus="yes">
        <source>%n product(s) are priced by the default rule.</source>
        <translation>
            <numerusform>%n product is priced by the default rule.</numerusform>
            <numerusform>%n products are priced by the default rule.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>WidgetManagementAttributes</name>
    <message>
        <source>Group attribute edition</source>
        <translation>Attribute groups</translation>
    </message>
    <message>
        <source>Define group attributes and attributes in order o create product declinaisons</source>
        <translation>Define the attribute groups and their attributes, from which product combinations are made.</translation>
    </message>
</context>
<context>
    <name>WidgetManagementCaracteristiques</name>
    <message>
        <source>Group caracteristique edition</source>
        <translation>Characteristics</translation>
    </message>
    <message>
        <source>Define group Caracteristics to give some information about yours products</source>
        <translation>Define characteristics to describe your products.</translation>
    </message>
</context>
<context>
    <name>WidgetOrderCart</name>
    <message>
        <source>Shipping mode : </source>
        <translation>Shipping: </translation>
    </message>
    <message>
        <source>Ref : </source>
        <translation>Ref: </translation>
    </message>
    <message>
        <source>Current ref : </source>
        <translation>Current ref (not stored with the order): </translation>
    </message>
</context>
<context>
    <name>WidgetPaymentItem</name>
    <message>
        <source>Config ok</source>
        <translation>Configured</translation>
    </message>
    <message>
        <source>Payment system non configured !</source>
        <translation>Not configured yet: complete its settings before customers can use it.</translation>
    </message>
    <message>
        <source>Payment system non configured: %1</source>
        <translation>Not configured yet: %1</translation>
    </message>
</context>
<context>
    <name>WidgetSelectableCountries</name>
    <message>
        <source>Add a zone</source>
        <translation>Add a zone</translation>
    </message>
    <message>
        <source>Remove the selected zone</source>
        <translation>Remove the selected zone</translation>
    </message>
    <message>
        <source>Edit the selected zone</source>
        <translation>Edit the selected zone</translation>
    </message>
</context>
<context>
    <name>Wizard</name>
    <message>
        <source>Back</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>WizardImportPrestashopDialog</name>
    <message>
        <source>Stopping the import: the project is put back as it was...</source>
        <translation>Stopping the import: the project is put back as it was...</translation>
    </message>
    <message>
        <source>3dr party shop importation %1</source>
        <translation>Import a %1 shop</translation>
    </message>
    <message>
        <source>Import in progress !,Are you sure you want to quit ?</source>
        <translation>The import is in progress. Stop it? The project is then left as it was before the import.</translation>
    </message>
</context>
<context>
    <name>WizardInstallDialog</name>
    <message>
        <source>The shop is installed at %1.
Later changes are sent with the synchronisation.</source>
        <translation>The shop is installed at %1.
Later changes are sent with the synchronisation.</translation>
    </message>
    <message>
        <source>The shop&apos;s database differs from this version of the application in ways that are not changed automatically; nothing was removed:</source>
        <translation>The shop&apos;s database differs from this version of the application in ways that are not changed automatically; nothing was removed:</translation>
    </message>
    <message numerus="yes">
        <source>and %n more (see the log).</source>
        <translation>
            <numerusform>and %n more (see the log).</numerusform>
            <numerusform>and %n more (see the log).</numerusform>
        </translation>
    </message>
    <message>
        <source>Sending the shop&apos;s data</source>
        <translation>Sending the shop&apos;s data</translation>
    </message>
    <message>
        <source>A synchronisation already runs.</source>
        <translation>A synchronisation already runs.</translation>
    </message>
    <message>
        <source>The shop is installed. Stop sending its data? They then reach the shop with the next synchronisation.</source>
        <translation>The shop is installed. Stop sending its data? They then reach the shop with the next synchronisation.</translation>
    </message>
    <message>
        <source>The synchronisation did not complete.</source>
        <translation>The synchronisation did not complete.</translation>
    </message>
    <message>
        <source>The shop is installed at %1 and holds the project&apos;s data.
Later changes are sent with the synchronisation.</source>
        <translation>The shop is installed at %1 and holds the project&apos;s data.
Later changes are sent with the synchronisation.</translation>
    </message>
    <message>
        <source>Not done: %1. The next synchronisation tries again.</source>
        <translation>Not done: %1. The next synchronisation tries again.</translation>
    </message>
    <message>
        <source>The shop is installed at %1, but its data could not be sent: %2
The catalogue reaches the shop with the next synchronisation.</source>
        <translation>The shop is installed at %1, but its data could not be sent: %2
The catalogue reaches the shop with the next synchronisation.</translation>
    </message>
    <message>
        <source>The shop is installed at %1. You stopped the sending of its data: the catalogue reaches the shop with the next synchronisation.</source>
        <translation>The shop is installed at %1. You stopped the sending of its data: the catalogue reaches the shop with the next synchronisation.</translation>
    </message>
    <message numerus="yes">
        <source>The shop is installed at %1, but %n row(s) of the project&apos;s data are not on it yet: the next synchronisation sends them.</source>
        <translation>
            <numerusform>The shop is installed at %1, but %n row of the project&apos;s data is not on it yet: the next synchronisation sends it.</numerusform>
            <numerusform>The shop is installed at %1, but %n rows of the project&apos;s data are not on it yet: the next synchronisation sends them.</numerusform>
        </translation>
    </message>
    <message>
        <source>The shop is installed at %1, but whether it holds all of the project&apos;s data is not known: the next synchronisation sends what waits.</source>
        <translation>The shop is installed at %1, but whether it holds all of the project&apos;s data is not known: the next synchronisation sends what waits.</translation>
    </message>
</context>
<context>
    <name>WizardJoinDialog</name>
    <message>
        <source>Logging in to the shop&apos;s server</source>
        <translation>Logging in to the shop&apos;s server</translation>
    </message>
    <message>
        <source>No project is open.</source>
        <translation>No project is open.</translation>
    </message>
    <message>
        <source>Receiving the shop&apos;s data</source>
        <translation>Receiving the shop&apos;s data</translation>
    </message>
    <message>
        <source>The project could not make room for the shop&apos;s data: %1</source>
        <translation>The project could not make room for the shop&apos;s data: %1</translation>
    </message>
    <message>
        <source>The shop&apos;s data could not be received: %1</source>
        <translation>The shop&apos;s data could not be received: %1</translation>
    </message>
    <message>
        <source>The project is connected to the shop at %1 and holds the shop&apos;s data.</source>
        <translation>The project is connected to the shop at %1 and holds the shop&apos;s data.</translation>
    </message>
    <message>
        <source>Sending the project&apos;s kept changes</source>
        <translation>Sending the project&apos;s kept changes</translation>
    </message>
    <message>
        <source>The shop&apos;s data were received, but the project&apos;s kept changes could not all be sent: %1</source>
        <translation>The shop&apos;s data were received, but the project&apos;s kept changes could not all be sent: %1</translation>
    </message>
    <message numerus="yes">
        <source>%n stock change(s) of the project may have reached the shop already and were not sent again: check the stock of the products changed before the join.</source>
        <translation>
            <numerusform>%n stock change of the project may have reached the shop already and was not sent again: check the stock of the products changed before the join.</numerusform>
            <numerusform>%n stock changes of the project may have reached the shop already and were not sent again: check the stock of the products changed before the join.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>WizardServerDialog</name>
    <message>
        <source>Server connection:</source>
        <translation>Server connection:</translation>
    </message>
    <message>
        <source>None chosen</source>
        <translation>None chosen</translation>
    </message>
    <message>
        <source>Choose a connection...</source>
        <translation>Choose a connection...</translation>
    </message>
    <message>
        <source>Shop admin password</source>
        <translation>Shop admin password</translation>
    </message>
    <message>
        <source>Type the password again</source>
        <translation>Type the password again</translation>
    </message>
    <message>
        <source>This address is not encrypted (http://): the password would travel in clear over the network.</source>
        <translation>This address is not encrypted (http://): the password would travel in clear over the network.</translation>
    </message>
    <message>
        <source>The two passwords differ.</source>
        <translation>The two passwords differ.</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>The project is connected to a server. Detach it from that server to go on?</source>
        <translation>The project is connected to a server. Detach it from that server to go on?</translation>
    </message>
    <message>
        <source>Stop the operation under way?</source>
        <translation>Stop the operation under way?</translation>
    </message>
    <message>
        <source>The shop&apos;s admin password could not be saved with the connection: %1</source>
        <translation>The shop&apos;s admin password could not be saved with the connection: %1</translation>
    </message>
    <message>
        <source>The operation failed.</source>
        <translation>The operation failed.</translation>
    </message>
    <message numerus="yes">
        <source>At least %n character(s).</source>
        <translation>
            <numerusform>At least %n character.</numerusform>
            <numerusform>At least %n characters.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>WizardShopInstallDialog</name>
    <message>
        <source>title install cloud</source>
        <translation>Install the shop on its server</translation>
    </message>
    <message>
        <source>Description shop install sync with button &apos;%1&apos;</source>
        <translation>Install your shop on its web server. Later changes are sent with the button &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Choose Shop admin Password</source>
        <translation>Choose the shop admin password</translation>
    </message>
    <message>
        <source>The project is actually connected to server,Are you sure you want to detach it in order to do new installation?</source>
        <translation>The project is already connected to a server. Are you sure you want to detach it to make a new installation?</translation>
    </message>
</context>
<context>
    <name>WizardShopJoinDialog</name>
    <message>
        <source>title join cloud</source>
        <translation>Join a shop installed on a server</translation>
    </message>
    <message>
        <source>Description shop join, sync with button &apos;%1&apos;</source>
        <translation>Join a shop already installed on its web server: the project receives the shop&apos;s data. Changes are then exchanged with the button &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Fill server admin password</source>
        <translation>Shop admin password</translation>
    </message>
    <message>
        <source>The project is actually connected to server,Are you sure you want to detach it in order to do join operation?</source>
        <translation>The project is already connected to a server. Are you sure you want to detach it to join another shop?</translation>
    </message>
</context>
</TS>
