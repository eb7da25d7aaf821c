<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT">
<context>
    <name>DatabaseOpening</name>
    <message>
        <source>&quot;%1&quot; on %2</source>
        <translation>&quot;%1&quot; su %2</translation>
    </message>
    <message>
        <source>cannot open the %1 %2: %3</source>
        <translation>impossibile aprire il %1 %2: %3</translation>
    </message>
</context>
<context>
    <name>FailureDiagnosis</name>
    <message>
        <source>the %1 has no table %2</source>
        <translation>nel %1 manca la tabella %2</translation>
    </message>
    <message>
        <source>the %1 has no column %2</source>
        <translation>nel %1 manca la colonna %2</translation>
    </message>
    <message>
        <source>the %1 has no generator %2</source>
        <translation>nel %1 manca il generatore %2</translation>
    </message>
    <message>
        <source>the %1 has no domain %2</source>
        <translation>nel %1 manca il dominio %2</translation>
    </message>
    <message>
        <source>the table %1 of the %2 could not be dropped: another connection is probably using it</source>
        <translation>non è stato possibile eliminare la tabella %1 del %2: probabilmente un&apos;altra connessione la sta usando</translation>
    </message>
</context>
</TS>
