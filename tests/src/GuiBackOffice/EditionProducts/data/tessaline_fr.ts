<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>DBViewProducts</name>
    <message>
        <source>Copy (%1) of product %2</source>
        <translation>Copie (%1) de %2</translation>
    </message>
</context>
</TS>
