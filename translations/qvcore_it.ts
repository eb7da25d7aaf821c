<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT">
<context>
    <name>RefusalWording</name>
    <message>
        <source>%1: %2 characters, the column holds %3</source>
        <translation>%1: %2 caratteri, la colonna ne accetta %3</translation>
    </message>
    <message>
        <source>a text longer than its column holds</source>
        <translation>un testo più lungo di quanto la sua colonna accetti</translation>
    </message>
    <message>
        <source>%1: no value, and the column requires one</source>
        <translation>%1: nessun valore, ma la colonna lo richiede</translation>
    </message>
    <message>
        <source>no value for a column that requires one (one of %1)</source>
        <translation>nessun valore per una colonna che lo richiede (una tra %1)</translation>
    </message>
    <message>
        <source>no value for a column that requires one</source>
        <translation>nessun valore per una colonna che lo richiede</translation>
    </message>
    <message>
        <source>primary key %1 already in the table</source>
        <translation>chiave primaria %1 già presente nella tabella</translation>
    </message>
    <message>
        <source>%1 already in the table (unique key %2)</source>
        <translation>%1 già presente nella tabella (chiave univoca %2)</translation>
    </message>
    <message>
        <source>a value already in the table for one of its keys: %1</source>
        <translation>un valore già presente nella tabella per una delle sue chiavi: %1</translation>
    </message>
    <message>
        <source>a key already in the table</source>
        <translation>una chiave già presente nella tabella</translation>
    </message>
    <message>
        <source>CHECK constraint %1 not met: %2</source>
        <translation>vincolo CHECK %1 non rispettato: %2</translation>
    </message>
    <message>
        <source>CHECK constraint %1 not met</source>
        <translation>vincolo CHECK %1 non rispettato</translation>
    </message>
    <message>
        <source>one of the CHECK constraints not met: %1</source>
        <translation>non rispettato uno dei vincoli CHECK: %1</translation>
    </message>
    <message>
        <source>a CHECK constraint not met</source>
        <translation>un vincolo CHECK non rispettato</translation>
    </message>
    <message>
        <source>%1 (%2): &quot;%3&quot; is not a value the column takes</source>
        <translation>%1 (%2): &quot;%3&quot; non è un valore che la colonna accetti</translation>
    </message>
    <message>
        <source>a value its column cannot take</source>
        <translation>un valore che la sua colonna non accetta</translation>
    </message>
    <message>
        <source>%1: the character &quot;%2&quot; (U+%3) has no place in the column&apos;s character set %4</source>
        <translation>%1: il carattere &quot;%2&quot; (U+%3) non ha posto nel set di caratteri %4 della colonna</translation>
    </message>
    <message>
        <source>refused by the database</source>
        <translation>rifiutata dal database</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; does not meet the CHECK of domain %3: %4</source>
        <translation>%1: &quot;%2&quot; non rispetta il CHECK del dominio %3: %4</translation>
    </message>
</context>
</TS>
