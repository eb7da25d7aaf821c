<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT">
<context>
    <name>ActiveTransactions</name>
    <message>
        <source>: the answer does not fit in 16 MB</source>
        <translation>: la risposta non sta in 16 MB</translation>
    </message>
    <message>
        <source>Cannot read the state of &quot;%1&quot;</source>
        <translation>Impossibile leggere lo stato di &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Cannot read a transaction&apos;s number</source>
        <translation>Impossibile leggere il numero di una transazione</translation>
    </message>
</context>
<context>
    <name>Certificate</name>
    <message>
        <source>cannot write the certificate &quot;%1&quot;: it is a database of the run</source>
        <translation>impossibile scrivere il verbale &quot;%1&quot;: è un database dell&apos;importazione</translation>
    </message>
    <message>
        <source>Quelvar file SHA-256 %1…</source>
        <translation>File di Quelvar SHA-256 %1…</translation>
    </message>
    <message>
        <source>Import of the patient file from Kardelo into Quelvar</source>
        <translation>Importazione del file pazienti da Kardelo a Quelvar</translation>
    </message>
    <message>
        <source>Import of the price lists from Kardelo into Quelvar</source>
        <translation>Importazione dei prezziari da Kardelo a Quelvar</translation>
    </message>
    <message>
        <source>Comparison of a Quelvar patient file with its Kardelo source</source>
        <translation>Verifica di un file pazienti di Quelvar rispetto al file di Kardelo da cui proviene</translation>
    </message>
    <message>
        <source>File: %1</source>
        <translation>File: %1</translation>
    </message>
    <message>
        <source>SHA-256: %1</source>
        <translation>SHA-256: %1</translation>
    </message>
    <message>
        <source>Size: %1 bytes</source>
        <translation>Dimensione: %1 byte</translation>
    </message>
    <message>
        <source>SHA-256 (%1): %2</source>
        <translation>SHA-256 (%1): %2</translation>
    </message>
    <message>
        <source>as the run read it, %1</source>
        <translation>come l&apos;importazione lo ha letto, %1</translation>
    </message>
    <message>
        <source>as the run left it, %1</source>
        <translation>come l&apos;importazione lo ha lasciato, %1</translation>
    </message>
    <message>
        <source>Database GUID: %1</source>
        <translation>GUID del database: %1</translation>
    </message>
    <message>
        <source>Created (the engine&apos;s record): %1</source>
        <translation>Creato (secondo il database): %1</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>Programma</translation>
    </message>
    <message>
        <source>Started</source>
        <translation>Inizio</translation>
    </message>
    <message>
        <source>Ended</source>
        <translation>Fine</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Utente</translation>
    </message>
    <message>
        <source>Kardelo patient file (source, only read)</source>
        <translation>File pazienti di Kardelo (origine, solo letto)</translation>
    </message>
    <message>
        <source>Kardelo configuration (source, only read)</source>
        <translation>Configurazione di Kardelo (origine, solo letta)</translation>
    </message>
    <message>
        <source>Quelvar patient file (target)</source>
        <translation>File pazienti di Quelvar (destinazione)</translation>
    </message>
    <message>
        <source>Quelvar configuration (target)</source>
        <translation>Configurazione di Quelvar (destinazione)</translation>
    </message>
    <message>
        <source>Outcome</source>
        <translation>Esito</translation>
    </message>
    <message>
        <source>Exit status: %1 (%2)</source>
        <translation>Stato di uscita: %1 (%2)</translation>
    </message>
    <message>
        <source>What ended the run: %1</source>
        <translation>Che cosa ha interrotto l&apos;importazione: %1</translation>
    </message>
    <message>
        <source>Rows per table</source>
        <translation>Righe per tabella</translation>
    </message>
    <message>
        <source>Table</source>
        <translation>Tabella</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>Lette</translation>
    </message>
    <message>
        <source>Stored</source>
        <translation>Importate</translation>
    </message>
    <message>
        <source>Refused</source>
        <translation>Rifiutate</translation>
    </message>
    <message>
        <source>* the copy of this table was cut short</source>
        <translation>* la copia di questa tabella è stata interrotta</translation>
    </message>
    <message>
        <source>stored</source>
        <translation>importate</translation>
    </message>
    <message>
        <source>refused</source>
        <translation>rifiutate</translation>
    </message>
    <message>
        <source>not copied</source>
        <translation>non copiate</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>converted into the diary of the patient&apos;s latest chart</source>
        <translation>convertite nel diario dell&apos;ultima cartella del paziente</translation>
    </message>
    <message>
        <source>not converted: the patient has no chart to hold them</source>
        <translation>non convertite: il paziente non ha una cartella che le accolga</translation>
    </message>
    <message>
        <source>not converted: the patient&apos;s row is not in the Quelvar file (refused)</source>
        <translation>non convertite: il paziente non è nel file di Quelvar (rifiutato)</translation>
    </message>
    <message>
        <source>already at the end of the diary: nothing added</source>
        <translation>già in fondo al diario: nulla aggiunto</translation>
    </message>
    <message>
        <source>Patients&apos; notes</source>
        <translation>Note dei pazienti</translation>
    </message>
    <message>
        <source>Patients</source>
        <translation>Pazienti</translation>
    </message>
    <message>
        <source>Generators set</source>
        <translation>Generatori impostati</translation>
    </message>
    <message>
        <source>None.</source>
        <translation>Nessuno.</translation>
    </message>
    <message>
        <source>Generator</source>
        <translation>Generatore</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Valore</translation>
    </message>
    <message>
        <source>%1 (before the run %2)</source>
        <translation>%1 (prima dell&apos;importazione %2)</translation>
    </message>
    <message>
        <source>Not set back: %1</source>
        <translation>Non riportati indietro: %1</translation>
    </message>
    <message>
        <source>only in Kardelo: not carried (%1 rows with a value)</source>
        <translation>solo in Kardelo: non importata (%1 righe con un valore)</translation>
    </message>
    <message>
        <source>only in Quelvar: the default, or empty</source>
        <translation>solo in Quelvar: il valore predefinito, o vuota</translation>
    </message>
    <message>
        <source>Columns not carried</source>
        <translation>Colonne non importate</translation>
    </message>
    <message>
        <source>None: every column has its counterpart.</source>
        <translation>Nessuna: ogni colonna ha la sua corrispondente.</translation>
    </message>
    <message>
        <source>Column</source>
        <translation>Colonna</translation>
    </message>
    <message>
        <source>What happens</source>
        <translation>Che cosa succede</translation>
    </message>
    <message>
        <source>The proof: the target compared with the source</source>
        <translation>La verifica: il file di Quelvar confrontato con quello di Kardelo</translation>
    </message>
    <message>
        <source>Price lists are not compared.</source>
        <translation>I prezziari non vengono verificati.</translation>
    </message>
    <message>
        <source>The comparison failed: %1</source>
        <translation>La verifica non è riuscita: %1</translation>
    </message>
    <message>
        <source>Not made.</source>
        <translation>Non eseguita.</translation>
    </message>
    <message>
        <source>%1 of %2 rows present and identical.</source>
        <translation>%1 righe su %2 presenti e identiche.</translation>
    </message>
    <message>
        <source>Carried</source>
        <translation>Importate</translation>
    </message>
    <message>
        <source>Identical</source>
        <translation>Identiche</translation>
    </message>
    <message>
        <source>Different</source>
        <translation>Diverse</translation>
    </message>
    <message>
        <source>Missing</source>
        <translation>Mancanti</translation>
    </message>
    <message>
        <source>of which refused</source>
        <translation>di cui rifiutate</translation>
    </message>
    <message>
        <source>Extra</source>
        <translation>In più</translation>
    </message>
    <message>
        <source>Differences by kind:</source>
        <translation>Differenze per tipo:</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Rows</source>
        <translation>Righe</translation>
    </message>
    <message>
        <source>Diaries: %1 with the notes once, %2 without them, %3 with them twice, %4 patients with notes but no chart.</source>
        <translation>Diari: %1 con le note una volta, %2 senza, %3 con le note due volte, %4 pazienti con note ma senza cartella.</translation>
    </message>
    <message>
        <source>Differences:</source>
        <translation>Differenze:</translation>
    </message>
    <message>
        <source>Row</source>
        <translation>Riga</translation>
    </message>
    <message>
        <source>What</source>
        <translation>Che cosa</translation>
    </message>
    <message>
        <source>%1 more differences are not listed here; %2</source>
        <translation>Altre %1 differenze non sono elencate qui; %2</translation>
    </message>
    <message>
        <source>the report with --report lists them all</source>
        <translation>il rapporto scritto con --report le elenca tutte</translation>
    </message>
    <message>
        <source>the file %1 lists them all</source>
        <translation>il file %1 le elenca tutte</translation>
    </message>
    <message>
        <source>Refused rows (%1)</source>
        <translation>Righe rifiutate (%1)</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Chiave</translation>
    </message>
    <message>
        <source>Why</source>
        <translation>Causa</translation>
    </message>
    <message>
        <source>%1 more refused rows are not listed here (%2 in all); %3</source>
        <translation>Altre %1 righe rifiutate non sono elencate qui (%2 in tutto); %3</translation>
    </message>
    <message>
        <source>a run with --report keeps them all</source>
        <translation>un&apos;importazione con --report le conserva tutte</translation>
    </message>
    <message>
        <source>The same rows, with the database&apos;s messages: %1</source>
        <translation>Le stesse righe, con i messaggi del database: %1</translation>
    </message>
    <message>
        <source>Signatures</source>
        <translation>Firme</translation>
    </message>
    <message>
        <source>The technician who made the move</source>
        <translation>Il tecnico che ha eseguito la migrazione</translation>
    </message>
    <message>
        <source>name, signature and date</source>
        <translation>nome, firma e data</translation>
    </message>
    <message>
        <source>For the practice</source>
        <translation>Per lo studio</translation>
    </message>
    <message>
        <source>Migration certificate</source>
        <translation>Verbale di migrazione</translation>
    </message>
    <message>
        <source>Price lists created anew and left empty: %1</source>
        <translation>Prezziari ricreati e lasciati vuoti: %1</translation>
    </message>
    <message>
        <source>The link to the Quelvar file was lost while the import was being committed: whether the file holds the import is unknown.</source>
        <translation>Il collegamento con il file di Quelvar si è interrotto durante il salvataggio finale: non è possibile sapere se l&apos;importazione è stata scritta.</translation>
    </message>
    <message>
        <source>The import was refused: the source and the target are one database. Nothing was written.</source>
        <translation>Importazione rifiutata: l&apos;origine e la destinazione sono lo stesso database. Non è stato scritto nulla.</translation>
    </message>
    <message>
        <source>The import did not finish: the price lists listed as copied were replaced and filled, the others are as they were.</source>
        <translation>Importazione non terminata: i prezziari elencati come copiati sono stati sostituiti e riempiti, gli altri sono rimasti com&apos;erano.</translation>
    </message>
    <message>
        <source>The import did not finish: no row was written to the Quelvar file, but some generators could not be set back.</source>
        <translation>Importazione non terminata: nessuna riga è stata scritta nel file di Quelvar, ma alcuni generatori non è stato possibile riportarli dov&apos;erano.</translation>
    </message>
    <message>
        <source>The import did not finish: nothing was written to the Quelvar file.</source>
        <translation>Importazione non terminata: il file di Quelvar è rimasto com&apos;era.</translation>
    </message>
    <message>
        <source>The comparison did not finish.</source>
        <translation>La verifica non è terminata.</translation>
    </message>
    <message>
        <source>The comparison found 1 difference between the Quelvar patient file and what the import carries.</source>
        <translation>La verifica ha trovato 1 differenza tra il file pazienti di Quelvar e ciò che l&apos;importazione vi porta.</translation>
    </message>
    <message>
        <source>The comparison found %1 differences between the Quelvar patient file and what the import carries.</source>
        <translation>La verifica ha trovato %1 differenze tra il file pazienti di Quelvar e ciò che l&apos;importazione vi porta.</translation>
    </message>
    <message>
        <source>The Quelvar patient file holds what the import carries: all %1 rows present and identical.</source>
        <translation>Il file pazienti di Quelvar contiene ciò che l&apos;importazione vi porta: tutte le %1 righe presenti e identiche.</translation>
    </message>
    <message>
        <source>The Quelvar patient file holds what the import carries: %1 of %2 rows present and identical, the others refused by the import as it reported.</source>
        <translation>Il file pazienti di Quelvar contiene ciò che l&apos;importazione vi porta: %1 righe su %2 presenti e identiche, le altre rifiutate dall&apos;importazione, come dice il suo rapporto.</translation>
    </message>
    <message>
        <source>the target holds what the import carries</source>
        <translation>la destinazione contiene ciò che l&apos;importazione vi porta</translation>
    </message>
    <message>
        <source>every row stored</source>
        <translation>ogni riga importata</translation>
    </message>
    <message>
        <source>differences found</source>
        <translation>differenze trovate</translation>
    </message>
    <message>
        <source>rows refused, notes left unconverted or differences found</source>
        <translation>righe rifiutate, note non convertite o differenze trovate</translation>
    </message>
    <message>
        <source>wrong usage, or the source and the target are one database</source>
        <translation>uso errato, oppure origine e destinazione sono lo stesso database</translation>
    </message>
    <message>
        <source>an error ended the comparison</source>
        <translation>un errore ha interrotto la verifica</translation>
    </message>
    <message>
        <source>an error, a stop or a refusal ended the run</source>
        <translation>un errore, un&apos;interruzione o un rifiuto ha fermato l&apos;importazione</translation>
    </message>
    <message>
        <source>not read: the file is on the server %1</source>
        <translation>non letto: il file è sul server %1</translation>
    </message>
    <message>
        <source>not read: %1</source>
        <translation>non letto: %1</translation>
    </message>
    <message>
        <source>rows different</source>
        <translation>righe diverse</translation>
    </message>
    <message>
        <source>rows missing, refused by the import</source>
        <translation>righe mancanti, rifiutate dall&apos;importazione</translation>
    </message>
    <message>
        <source>rows missing</source>
        <translation>righe mancanti</translation>
    </message>
    <message>
        <source>rows only in the Quelvar file</source>
        <translation>righe solo nel file di Quelvar</translation>
    </message>
    <message>
        <source>diaries without the notes</source>
        <translation>diari senza le note</translation>
    </message>
    <message>
        <source>diaries with the notes twice</source>
        <translation>diari con le note due volte</translation>
    </message>
    <message>
        <source>generators below the highest key</source>
        <translation>generatori sotto la chiave più alta</translation>
    </message>
    <message>
        <source>(in the Quelvar file %1)</source>
        <translation>(nel file di Quelvar %1)</translation>
    </message>
    <message>
        <source>%1: expected %2, found %3</source>
        <translation>%1: atteso %2, trovato %3</translation>
    </message>
    <message>
        <source>missing</source>
        <translation>mancante</translation>
    </message>
    <message>
        <source>missing, refused by the import: %1</source>
        <translation>mancante, rifiutata dall&apos;importazione: %1</translation>
    </message>
    <message>
        <source>only in the Quelvar file</source>
        <translation>solo nel file di Quelvar</translation>
    </message>
    <message>
        <source>the diary lacks the notes (%1)</source>
        <translation>il diario non ha le note (%1)</translation>
    </message>
    <message>
        <source>the diary holds the notes %1</source>
        <translation>il diario ha le note %1</translation>
    </message>
    <message>
        <source>generator at %1, below the highest key: set it to %2</source>
        <translation>generatore a %1, sotto la chiave più alta: portarlo a %2</translation>
    </message>
    <message>
        <source>%1 on %2</source>
        <translation>%1 su %2</translation>
    </message>
    <message>
        <source>cannot write the certificate &quot;%1&quot;: no fonts without a graphical application object</source>
        <translation>impossibile scrivere il verbale &quot;%1&quot;: senza un oggetto applicazione grafica non ci sono caratteri</translation>
    </message>
    <message>
        <source>cannot write the certificate &quot;%1&quot;: %2</source>
        <translation>impossibile scrivere il verbale &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Page %1 of %2</source>
        <translation>Pagina %1 di %2</translation>
    </message>
    <message>
        <source>not read: no such file</source>
        <translation>non letto: il file non esiste</translation>
    </message>
    <message>
        <source>as the comparison read it, %1</source>
        <translation>come la verifica lo ha letto, %1</translation>
    </message>
</context>
<context>
    <name>CharacterSet</name>
    <message>
        <source>the character &quot;%1&quot; (U+%2) has no place in the character set %3</source>
        <translation>il carattere &quot;%1&quot; (U+%2) non esiste nel set di caratteri %3</translation>
    </message>
    <message>
        <source>character set %1</source>
        <translation>set di caratteri %1</translation>
    </message>
    <message>
        <source>the byte 0x%1 means no character in the character set %2</source>
        <translation>il byte 0x%1 non corrisponde ad alcun carattere nel set di caratteri %2</translation>
    </message>
</context>
<context>
    <name>CloudSettings</name>
    <message>
        <source>No cloud server configured: give its address as &quot;Server&quot; in the section [%1] of %2</source>
        <translation>Server cloud non configurato: indicare l&apos;indirizzo in &quot;Server&quot; nella sezione [%1] di %2</translation>
    </message>
</context>
<context>
    <name>ComparisonReport</name>
    <message>
        <source>cannot read the import report &quot;%1&quot;: %2</source>
        <translation>impossibile leggere il rapporto dell&apos;importazione &quot;%1&quot;: %2</translation>
    </message>
</context>
<context>
    <name>ComparisonResult</name>
    <message>
        <source>Verification: %1 of %2 rows present and identical</source>
        <translation>Verifica: %1 righe su %2 presenti e identiche</translation>
    </message>
    <message>
        <source>%1 different</source>
        <translation>%1 diverse</translation>
    </message>
    <message>
        <source>%1 missing, refused by the import</source>
        <translation>%1 mancanti, rifiutate dall&apos;importazione</translation>
    </message>
    <message>
        <source>%1 missing (%2 refused by the import)</source>
        <translation>%1 mancanti (%2 rifiutate dall&apos;importazione)</translation>
    </message>
    <message>
        <source>%1 missing</source>
        <translation>%1 mancanti</translation>
    </message>
    <message>
        <source>%1 more in the Quelvar file</source>
        <translation>%1 in più nel file Quelvar</translation>
    </message>
    <message>
        <source>%1 diaries without the notes</source>
        <translation>%1 diari senza le note</translation>
    </message>
    <message>
        <source>%1 diaries with the notes twice</source>
        <translation>%1 diari con le note doppie</translation>
    </message>
    <message>
        <source>generator %1 at %2 below the highest key %3</source>
        <translation>generatore %1 a %2 sotto la chiave più alta %3</translation>
    </message>
</context>
<context>
    <name>ConfigFile</name>
    <message>
        <source>Cannot write the file %1</source>
        <translation>Impossibile scrivere il file %1</translation>
    </message>
    <message>
        <source>Cannot write the file %1: %2</source>
        <translation>Impossibile scrivere il file %1: %2</translation>
    </message>
    <message>
        <source>the character &quot;%1&quot; does not exist in the file&apos;s encoding (Windows-1252)</source>
        <translation>il carattere &quot;%1&quot; non esiste nella codifica del file (Windows-1252)</translation>
    </message>
    <message>
        <source>file too large</source>
        <translation>file troppo grande</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>non è un file regolare</translation>
    </message>
    <message>
        <source>the value of [%1] %2 holds a line break or a NUL character, which the file cannot keep in one line</source>
        <translation>il valore di [%1] %2 contiene un a capo o un carattere NUL, che il file non può tenere in una riga</translation>
    </message>
</context>
<context>
    <name>Connection</name>
    <message>
        <source>Cannot connect: the connection parameters name no driver (DriverID)</source>
        <translation>Impossibile collegarsi: i parametri di connessione non indicano il driver (DriverID)</translation>
    </message>
    <message>
        <source>Cannot connect: the connection parameters name no database (Database)</source>
        <translation>Impossibile collegarsi: i parametri di connessione non indicano il database (Database)</translation>
    </message>
    <message>
        <source>The database is not connected</source>
        <translation>Il database non è aperto</translation>
    </message>
    <message>
        <source>Cannot run &quot;%1&quot;</source>
        <translation>Impossibile eseguire &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Cannot connect: driver &quot;%1&quot; is not available on this connection (DriverID=FB expected)</source>
        <translation>Impossibile collegarsi: il driver &quot;%1&quot; non è disponibile per questa connessione (serve DriverID=FB)</translation>
    </message>
</context>
<context>
    <name>ConnectionParams</name>
    <message>
        <source>the connection parameter %1 holds a line break or a NUL character: it cannot be part of a connection</source>
        <translation>il parametro di connessione %1 contiene un a capo o un carattere NUL: non può far parte di una connessione</translation>
    </message>
</context>
<context>
    <name>ConnectionText</name>
    <message>
        <source>The character &quot;%1&quot; (U+%2) of a statement has no place in the character set %3 it is sent in</source>
        <translation>Il carattere &quot;%1&quot; (U+%2) di un&apos;istruzione non esiste nel set di caratteri %3 in cui viene inviata</translation>
    </message>
</context>
<context>
    <name>ControlCharacters</name>
    <message>
        <source>a line break</source>
        <translation>un a capo</translation>
    </message>
    <message>
        <source>a tab</source>
        <translation>una tabulazione</translation>
    </message>
    <message>
        <source>the control character U+%1</source>
        <translation>il carattere di controllo U+%1</translation>
    </message>
</context>
<context>
    <name>DiagnosisText</name>
    <message>
        <source>It lies on a file system mounted read-only (%1).</source>
        <translation>Si trova su un file system montato in sola lettura (%1).</translation>
    </message>
    <message>
        <source>The file belongs to %1 (group %2) and has mode %3.</source>
        <translation>Il file appartiene a %1 (gruppo %2) e ha i permessi %3.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is held by a Firebird server running on this machine: the engine inside this program cannot open it at the same time.</source>
        <translation>Il file &quot;%1&quot; è tenuto aperto da un server Firebird in esecuzione su questo computer: il motore interno di questo programma non può aprirlo contemporaneamente.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; was made by an older Firebird version (on-disk structure %2; this engine reads %3).</source>
        <translation>Il file &quot;%1&quot; è stato creato da una versione precedente di Firebird (struttura su disco %2; questo motore legge la %3).</translation>
    </message>
    <message>
        <source>Convert a copy: back it up with the gbak of the version that made it (gbak -b FILE copy.fbk), restore the backup with this machine&apos;s gbak (gbak -c copy.fbk new.fdb) and open the new file. Or read it through the practice&apos;s own server, which runs that version: choose &quot;Remoto&quot; with that server&apos;s host.</source>
        <translation>Convertirne una copia: farne il backup con il gbak della versione che l&apos;ha creato (gbak -b FILE copia.fbk), ripristinare il backup con il gbak di questo computer (gbak -c copia.fbk nuovo.fdb) e aprire il nuovo file. Oppure leggerlo tramite il server dello studio, che usa quella versione: scegliere &quot;Remoto&quot; con l&apos;host di quel server.</translation>
    </message>
    <message>
        <source>Convert a copy: back it up with the gbak of the version that made it (gbak -b FILE copy.fbk), restore the backup with this machine&apos;s gbak (gbak -c copy.fbk new.fdb) and open the new file. Or read it through the practice&apos;s own server, which runs that version: give %1 HOST.</source>
        <translation>Convertirne una copia: farne il backup con il gbak della versione che l&apos;ha creato (gbak -b FILE copia.fbk), ripristinare il backup con il gbak di questo computer (gbak -c copia.fbk nuovo.fdb) e aprire il nuovo file. Oppure leggerlo tramite il server dello studio, che usa quella versione: indicare %1 HOST.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; was made by a newer Firebird version (on-disk structure %2; this engine reads up to %3).</source>
        <translation>Il file &quot;%1&quot; è stato creato da una versione più recente di Firebird (struttura su disco %2; questo motore legge fino alla %3).</translation>
    </message>
    <message>
        <source>Read it through the server that made it: choose &quot;Remoto&quot; with that server&apos;s host.</source>
        <translation>Leggerlo tramite il server che l&apos;ha creato: scegliere &quot;Remoto&quot; con l&apos;host di quel server.</translation>
    </message>
    <message>
        <source>Read it through the server that made it: give %1 HOST.</source>
        <translation>Leggerlo tramite il server che l&apos;ha creato: indicare %1 HOST.</translation>
    </message>
    <message>
        <source>The engine may not write the file &quot;%1&quot;: it opens every database for writing, also one it only reads.</source>
        <translation>Il motore non può scrivere il file &quot;%1&quot;: apre ogni database in scrittura, anche quelli che legge soltanto.</translation>
    </message>
    <message>
        <source>The system refused the account %1 access to the file &quot;%2&quot;.</source>
        <translation>Il sistema ha negato all&apos;account %1 l&apos;accesso al file &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>Give the account %1 read and write permission on the file and access to its folders, or open a copy of the file in a folder of that account.</source>
        <translation>Dare all&apos;account %1 il permesso di lettura e scrittura sul file e l&apos;accesso alle sue cartelle, oppure aprire una copia del file in una cartella di quell&apos;account.</translation>
    </message>
    <message>
        <source>The system refused the account the Firebird server runs as access to the file &quot;%1&quot;.</source>
        <translation>Il sistema ha negato all&apos;account con cui gira il server Firebird l&apos;accesso al file &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Give that account (often &quot;firebird&quot;) read and write permission on the file and access to its folders, or put a copy in a folder of the server&apos;s.</source>
        <translation>Dare a quell&apos;account (spesso &quot;firebird&quot;) il permesso di lettura e scrittura sul file e l&apos;accesso alle sue cartelle, oppure mettere una copia in una cartella del server.</translation>
    </message>
    <message>
        <source>The server %1 could not open the file &quot;%2&quot;.</source>
        <translation>Il server %1 non è riuscito ad aprire il file &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>Check that the path is the file&apos;s path on the server&apos;s machine, and that the account the server runs as may read and write the file.</source>
        <translation>Verificare che il percorso sia quello del file sul computer del server e che l&apos;account con cui gira il server possa leggere e scrivere il file.</translation>
    </message>
    <message>
        <source>There is no file &quot;%1&quot;.</source>
        <translation>Il file &quot;%1&quot; non esiste.</translation>
    </message>
    <message>
        <source>The engine may not use its lock folder &quot;%1&quot;.</source>
        <translation>Il motore non può usare la sua cartella dei lock &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>The server refused the user %1 with the password given.</source>
        <translation>Il server ha rifiutato l&apos;utente %1 con la password indicata.</translation>
    </message>
    <message>
        <source>The password came from %1 (section Database, key pwd): correct it there.</source>
        <translation>La password proviene da %1 (sezione Database, chiave pwd): correggerla lì.</translation>
    </message>
    <message>
        <source>The password came from the first line of %1 (--password-file): correct it there.</source>
        <translation>La password proviene dalla prima riga di %1 (--password-file): correggerla lì.</translation>
    </message>
    <message>
        <source>No password is set, so the built-in default was used: type the server&apos;s password, or set it in %1 (section Database, key pwd).</source>
        <translation>Nessuna password è impostata, quindi è stata usata quella predefinita: digitare la password del server, oppure impostarla in %1 (sezione Database, chiave pwd).</translation>
    </message>
    <message>
        <source>No password is set, so the built-in default was used: set the server&apos;s password in %1 (section Database, key pwd) or give --password-file.</source>
        <translation>Nessuna password è impostata, quindi è stata usata quella predefinita: impostare la password del server in %1 (sezione Database, chiave pwd) oppure indicare --password-file.</translation>
    </message>
    <message>
        <source>The password was typed in the window: check it and the user.</source>
        <translation>La password è stata digitata nella finestra: verificarla insieme all&apos;utente.</translation>
    </message>
    <message>
        <source>Check the user and the password.</source>
        <translation>Verificare l&apos;utente e la password.</translation>
    </message>
    <message>
        <source>No Firebird server answers at %1, port %2.</source>
        <translation>Nessun server Firebird risponde su %1, porta %2.</translation>
    </message>
    <message>
        <source>No Firebird server answers at %1 on the usual port %2.</source>
        <translation>Nessun server Firebird risponde su %1 sulla porta consueta %2.</translation>
    </message>
    <message>
        <source>Check that the server runs on that machine and listens on that port, and that no firewall blocks it. A server on another port than the usual %1 is written host/port.</source>
        <translation>Verificare che il server sia avviato su quel computer e ascolti su quella porta, e che nessun firewall lo blocchi. Un server su una porta diversa dalla consueta %1 si indica come host/porta.</translation>
    </message>
    <message>
        <source>The host name %1 is not known on this network.</source>
        <translation>Il nome host %1 non è noto su questa rete.</translation>
    </message>
    <message>
        <source>Check its spelling, or give the server&apos;s address instead.</source>
        <translation>Verificarne la grafia, oppure indicare l&apos;indirizzo del server.</translation>
    </message>
    <message>
        <source>The target &quot;%1&quot; is a read-only database: nothing was written.</source>
        <translation>La destinazione &quot;%1&quot; è un database di sola lettura: non è stato scritto nulla.</translation>
    </message>
    <message>
        <source>Open a writable target, or make this one writable: gfix -mode read_write &quot;%1&quot;.</source>
        <translation>Aprire una destinazione scrivibile, oppure rendere scrivibile questa: gfix -mode read_write &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>The disk that holds &quot;%1&quot; is full: %2 left.</source>
        <translation>Il disco che contiene &quot;%1&quot; è pieno: restano %2.</translation>
    </message>
    <message>
        <source>The disk that holds &quot;%1&quot; is full.</source>
        <translation>Il disco che contiene &quot;%1&quot; è pieno.</translation>
    </message>
    <message>
        <source>Free space on that disk, or move the file to a disk with more room, and run again.</source>
        <translation>Liberare spazio su quel disco, oppure spostare il file su un disco più capiente, e ripetere.</translation>
    </message>
    <message>
        <source>another import (%1) is writing into the %2 and has not committed yet; nothing was written. Run again when that import has ended</source>
        <translation>un&apos;altra importazione (%1) sta scrivendo nel %2 e non ha ancora confermato le modifiche; non è stato scritto nulla. Ripetere quando quell&apos;importazione è terminata</translation>
    </message>
    <message>
        <source>another program (%1) is writing into the %2 and has not committed yet (the target product with a patient open, say); nothing was written. Run again when it has saved or been closed</source>
        <translation>un altro programma (%1) sta scrivendo nel %2 e non ha ancora confermato le modifiche (per esempio Quelvar con un paziente aperto); non è stato scritto nulla. Ripetere quando ha salvato o è stato chiuso</translation>
    </message>
    <message>
        <source>another program is writing into the %1 and has not committed yet: another import, or the target product with a patient open; nothing was written. Run again when it has ended or been closed</source>
        <translation>un altro programma sta scrivendo nel %1 e non ha ancora confermato le modifiche: un&apos;altra importazione, o Quelvar con un paziente aperto; non è stato scritto nulla. Ripetere quando ha terminato o è stato chiuso</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is open in another import on this machine (%2): the engine inside this program cannot open it at the same time.</source>
        <translation>Il file &quot;%1&quot; è aperto da un&apos;altra importazione su questo computer (%2): il motore interno di questo programma non può aprirlo nello stesso momento.</translation>
    </message>
    <message>
        <source>Wait for that import to end, then run again.</source>
        <translation>Attendere che quell&apos;importazione termini, poi ripetere.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is open in another program on this machine (%2), whose own engine keeps it to itself.</source>
        <translation>Il file &quot;%1&quot; è aperto da un altro programma su questo computer (%2), il cui motore lo tiene per sé.</translation>
    </message>
    <message>
        <source>Close that program, then run again.</source>
        <translation>Chiudere quel programma, poi ripetere.</translation>
    </message>
    <message>
        <source>Open it through that server: choose &quot;Remoto&quot; with the server localhost and the file&apos;s full path, %1.</source>
        <translation>Aprirlo tramite quel server: scegliere &quot;Remoto&quot; con il server localhost e il percorso completo del file, %1.</translation>
    </message>
    <message>
        <source>Open it through that server: give %1 localhost and the file&apos;s full path, %2.</source>
        <translation>Aprirlo tramite quel server: indicare %1 localhost e il percorso completo del file, %2.</translation>
    </message>
    <message>
        <source>The Firebird server %1 may not write the file &quot;%2&quot;: it opens every database for writing, also one it only reads.</source>
        <translation>Il server Firebird %1 non può scrivere il file &quot;%2&quot;: apre ogni database in scrittura, anche quelli che legge soltanto.</translation>
    </message>
    <message>
        <source>The account the server runs as (often &quot;firebird&quot;) needs write permission on the file, not yours: give it that (chown firebird &quot;%1&quot;, or chmod a+w &quot;%1&quot;), or put a writable copy in a folder of the server&apos;s and give that path.</source>
        <translation>Il permesso di scrittura sul file serve all&apos;account con cui gira il server (spesso &quot;firebird&quot;), non al vostro: darlo a quell&apos;account (chown firebird &quot;%1&quot;, oppure chmod a+w &quot;%1&quot;), oppure mettere una copia scrivibile in una cartella del server e indicare quel percorso.</translation>
    </message>
    <message>
        <source>Copy the file into a folder you may write, make the copy writable (chmod u+w COPY, or untick &quot;Read-only&quot; in its properties) and open the copy. A copy made a read-only database (gfix -mode read_only COPY) opens without being written, also from a read-only medium.</source>
        <translation>Copiare il file in una cartella in cui si può scrivere, rendere scrivibile la copia (chmod u+w COPIA, oppure togliere la spunta a &quot;Sola lettura&quot; nelle sue proprietà) e aprire la copia. Una copia resa database di sola lettura (gfix -mode read_only COPIA) si apre senza essere scritta, anche da un supporto di sola lettura.</translation>
    </message>
    <message>
        <source>The server %1 looks for &quot;%2&quot; on its own side, from its own folder: a path without its folders does not name the file this machine sees.</source>
        <translation>Il server %1 cerca &quot;%2&quot; dalla sua parte, a partire dalla sua cartella: un percorso senza le sue cartelle non indica il file che vede questo computer.</translation>
    </message>
    <message>
        <source>Give the file&apos;s full path, %1.</source>
        <translation>Indicare il percorso completo del file, %1.</translation>
    </message>
    <message>
        <source>Give the file&apos;s full path on the server&apos;s machine.</source>
        <translation>Indicare il percorso completo del file sul computer del server.</translation>
    </message>
    <message>
        <source>Check the folder and the name; a name without a folder is looked for in the folder &quot;%1&quot;.</source>
        <translation>Verificare la cartella e il nome; un nome senza cartella viene cercato nella cartella &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is in use by another program or another account on this machine: the engine inside this program cannot open it at the same time. Other accounts run this program (%2); which files they hold only they may see.</source>
        <translation>Il file &quot;%1&quot; è in uso da un altro programma o da un altro account su questo computer: il motore interno di questo programma non può aprirlo nello stesso momento. Altri account usano questo programma (%2); quali file tengano aperti possono vederlo solo loro.</translation>
    </message>
    <message>
        <source>Wait until the other account&apos;s import has ended, or its window has closed the file, then run again.</source>
        <translation>Attendere che l&apos;importazione dell&apos;altro account termini, o che la sua finestra chiuda il file, poi ripetere.</translation>
    </message>
    <message>
        <source>Give the account %1 write permission on that folder, or leave the environment variable FIREBIRD_LOCK unset: each account&apos;s engine then uses a private folder of its own (QVImpKardelo/firebird-lock in XDG_RUNTIME_DIR, else qvimpkardelo-UID in the temporary folder).</source>
        <translation>Dare all&apos;account %1 il permesso di scrittura su quella cartella, oppure lasciare vuota la variabile d&apos;ambiente FIREBIRD_LOCK: il motore di ogni account usa allora una cartella privata tutta sua (QVImpKardelo/firebird-lock in XDG_RUNTIME_DIR, altrimenti qvimpkardelo-UID nella cartella temporanea).</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is in use by another program or another account on this machine, whose engine keeps it to itself: the engine inside this program cannot open it at the same time.</source>
        <translation>Il file &quot;%1&quot; è in uso da un altro programma o da un altro account su questo computer, il cui motore lo tiene per sé: il motore interno di questo programma non può aprirlo nello stesso momento.</translation>
    </message>
    <message>
        <source>Close the program that has it open (the target product, or this program under another account), then run again.</source>
        <translation>Chiudere il programma che lo tiene aperto (il prodotto di destinazione, o questo programma sotto un altro account), poi ripetere.</translation>
    </message>
</context>
<context>
    <name>DiaryVerdict</name>
    <message>
        <source>the notes block %1 time(s)</source>
        <translation>il blocco delle note %1 volta/e</translation>
    </message>
</context>
<context>
    <name>EmbeddedEngine</name>
    <message>
        <source>The embedded engine is set to share database files between programs (ServerMode = %1 in %2): with a lock folder for each account, two accounts could write one file at once. Set ServerMode = Super there, or name in the environment variable FIREBIRD_LOCK the lock folder that every program opening these files uses.</source>
        <translation>Il motore interno è impostato per condividere i file di database tra programmi (ServerMode = %1 in %2): con una cartella dei lock per ogni account, due account potrebbero scrivere nello stesso file nello stesso momento. Impostare lì ServerMode = Super, oppure indicare nella variabile d&apos;ambiente FIREBIRD_LOCK la cartella dei lock usata da ogni programma che apre questi file.</translation>
    </message>
</context>
<context>
    <name>EngineCopy</name>
    <message>
        <source>Cannot reach the engine&apos;s services</source>
        <translation>Impossibile raggiungere i servizi del motore del database</translation>
    </message>
    <message>
        <source>Cannot copy &quot;%1&quot;</source>
        <translation>Impossibile copiare &quot;%1&quot;</translation>
    </message>
    <message>
        <source>The copy of &quot;%1&quot; was stopped</source>
        <translation>La copia di &quot;%1&quot; è stata interrotta</translation>
    </message>
</context>
<context>
    <name>ExpectedNumber</name>
    <message>
        <source>beyond the range of the column&apos;s type</source>
        <translation>fuori dall&apos;intervallo del tipo della colonna</translation>
    </message>
    <message>
        <source>the column&apos;s type holds it only as %1</source>
        <translation>il tipo della colonna lo accetta solo come %1</translation>
    </message>
</context>
<context>
    <name>FbMessage</name>
    <message>
        <source>Cannot read a blob</source>
        <translation>Impossibile leggere un campo binario (blob)</translation>
    </message>
    <message>
        <source>Cannot open a blob</source>
        <translation>Impossibile aprire un campo binario (blob)</translation>
    </message>
    <message>
        <source>Cannot create a blob</source>
        <translation>Impossibile creare un campo binario (blob)</translation>
    </message>
    <message>
        <source>Cannot write a blob</source>
        <translation>Impossibile scrivere un campo binario (blob)</translation>
    </message>
    <message>
        <source>Cannot describe a message</source>
        <translation>Impossibile descrivere l&apos;istruzione SQL</translation>
    </message>
    <message>
        <source>Parameter %1 has a type this program cannot write (%2)</source>
        <translation>Il parametro %1 ha un tipo che questo programma non sa scrivere (%2)</translation>
    </message>
    <message>
        <source>Cannot describe parameters</source>
        <translation>Impossibile descrivere i parametri dell&apos;istruzione SQL</translation>
    </message>
    <message>
        <source>Cannot describe the result columns</source>
        <translation>Impossibile descrivere le colonne del risultato</translation>
    </message>
    <message>
        <source>Column &quot;%1&quot; has a type this program cannot read (%2)</source>
        <translation>La colonna &quot;%1&quot; ha un tipo che questo programma non sa leggere (%2)</translation>
    </message>
</context>
<context>
    <name>FbSession</name>
    <message>
        <source>Cannot build connection parameters</source>
        <translation>Impossibile preparare i parametri di connessione</translation>
    </message>
    <message>
        <source>Cannot create database &quot;%1&quot;</source>
        <translation>Impossibile creare il database &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Cannot open database &quot;%1&quot;</source>
        <translation>Impossibile aprire il database &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Cannot start a transaction on &quot;%1&quot;</source>
        <translation>Impossibile avviare una transazione su &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Cannot build transaction parameters</source>
        <translation>Impossibile preparare i parametri della transazione</translation>
    </message>
    <message>
        <source>A transaction is already held on &quot;%1&quot;</source>
        <translation>Una transazione è già aperta su &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Cannot commit on &quot;%1&quot;</source>
        <translation>Impossibile confermare le modifiche su &quot;%1&quot;</translation>
    </message>
</context>
<context>
    <name>Field</name>
    <message>
        <source>Column &quot;%1&quot; cannot be set: the row is not being appended or edited</source>
        <translation>Impossibile assegnare la colonna &quot;%1&quot;: la riga non è in inserimento né in modifica</translation>
    </message>
    <message>
        <source>Cannot add the text to column %1: %2</source>
        <translation>Impossibile aggiungere il testo alla colonna %1: %2</translation>
    </message>
</context>
<context>
    <name>GeneratorSnapshot</name>
    <message>
        <source>No generator %1 in the snapshot</source>
        <translation>Nessun generatore %1 nella copia dei valori</translation>
    </message>
</context>
<context>
    <name>GroupedRowSink</name>
    <message>
        <source>Cannot store the row in %1</source>
        <translation>Impossibile salvare la riga in %1</translation>
    </message>
</context>
<context>
    <name>GuardError</name>
    <message>
        <source>the source and the target are the same database</source>
        <translation>l&apos;origine e la destinazione sono lo stesso database</translation>
    </message>
    <message>
        <source>the target already holds rows (%1)</source>
        <translation>la destinazione contiene già delle righe (%1)</translation>
    </message>
    <message>
        <source>the target is not a target patient file: it has no %1</source>
        <translation>la destinazione non è un file pazienti di Quelvar: manca %1</translation>
    </message>
    <message>
        <source>the target &quot;%1&quot; is a read-only database</source>
        <translation>la destinazione &quot;%1&quot; è un database di sola lettura</translation>
    </message>
    <message>
        <source>no table of this system reads the character set of %1: its texts cannot be carried as characters</source>
        <translation>nessuna tabella di questo sistema legge il set di caratteri di %1: i suoi testi non possono essere trasferiti come caratteri</translation>
    </message>
    <message>
        <source>the target cannot fill %1: NOT NULL without a default, and the source has no column of that name; every row would be refused</source>
        <translation>la destinazione non può riempire %1: NOT NULL senza valore predefinito, e l&apos;origine non ha una colonna con quel nome; ogni riga sarebbe rifiutata</translation>
    </message>
    <message>
        <source>the source is not a source product&apos;s file: it has no %1</source>
        <translation>l&apos;origine non è un file del prodotto di origine: non ha %1</translation>
    </message>
    <message>
        <source>the source is a target product&apos;s file: it holds %1</source>
        <translation>l&apos;origine è un file del prodotto di destinazione: contiene %1</translation>
    </message>
    <message>
        <source>target file</source>
        <translation>file di destinazione</translation>
    </message>
    <message>
        <source>the target &quot;%1&quot; is in the engine&apos;s backup mode (a backup under way, or one cut short): what a run writes would go to the file beside it, not into the target</source>
        <translation>la destinazione &quot;%1&quot; è in modalità di backup del motore di database (un backup in corso, oppure uno interrotto): quanto un&apos;importazione scrive finirebbe nel file accanto, non nella destinazione</translation>
    </message>
    <message>
        <source>table %1</source>
        <translation>tabella %1</translation>
    </message>
    <message>
        <source>column %1.%2</source>
        <translation>colonna %1.%2</translation>
    </message>
    <message>
        <source>generator %1</source>
        <translation>generatore %1</translation>
    </message>
    <message>
        <source>domain %1</source>
        <translation>dominio %1</translation>
    </message>
</context>
<context>
    <name>Holder</name>
    <message>
        <source>%1 on %2</source>
        <translation>%1 su %2</translation>
    </message>
    <message>
        <source>%1, process %2</source>
        <translation>%1, processo %2</translation>
    </message>
    <message>
        <source>%1, process %2, account %3</source>
        <translation>%1, processo %2, account %3</translation>
    </message>
</context>
<context>
    <name>ImageComparison</name>
    <message>
        <source>The images do not come in patient order</source>
        <translation>Le immagini non sono in ordine di paziente</translation>
    </message>
</context>
<context>
    <name>ImportModule</name>
    <message>
        <source>Conversione File Pazienti terminata con successo.</source>
        <translation>Conversione File Pazienti terminata con successo.</translation>
    </message>
    <message>
        <source>Importazione Prestazioni terminata con successo</source>
        <translation>Importazione Prestazioni terminata con successo</translation>
    </message>
    <message>
        <source>Verification stopped.</source>
        <translation>Verifica interrotta.</translation>
    </message>
    <message>
        <source>no patients in the source: nothing to move</source>
        <translation>nessun paziente nel file di origine: niente da importare</translation>
    </message>
    <message>
        <source>The trial could not set the target&apos;s generators back.</source>
        <translation>La prova non è riuscita a riportare indietro i generatori della destinazione.</translation>
    </message>
</context>
<context>
    <name>KeyOrderedMerge</name>
    <message>
        <source>The rows of %1 do not come in key order</source>
        <translation>Le righe di %1 non sono in ordine di chiave</translation>
    </message>
</context>
<context>
    <name>LeftBehind</name>
    <message>
        <source>1 row refused</source>
        <translation>1 riga rifiutata</translation>
    </message>
    <message>
        <source>%1 rows refused</source>
        <translation>%1 righe rifiutate</translation>
    </message>
    <message>
        <source>notes not converted for 1 patient</source>
        <translation>note non convertite per 1 paziente</translation>
    </message>
    <message>
        <source>notes not converted for %1 patients</source>
        <translation>note non convertite per %1 pazienti</translation>
    </message>
    <message>
        <source>1 difference found by the proof</source>
        <translation>1 differenza trovata dalla verifica</translation>
    </message>
    <message>
        <source>%1 differences found by the proof</source>
        <translation>%1 differenze trovate dalla verifica</translation>
    </message>
    <message>
        <source>the proof could not be made</source>
        <translation>la verifica non è stata possibile</translation>
    </message>
    <message>
        <source>Patient file conversion finished, but not everything was imported: %1.</source>
        <translation>Conversione File Pazienti terminata, ma non tutto è stato importato: %1.</translation>
    </message>
    <message>
        <source>Price-list import finished, but not everything was imported: %1.</source>
        <translation>Importazione Prestazioni terminata, ma non tutto è stato importato: %1.</translation>
    </message>
</context>
<context>
    <name>LockFolder</name>
    <message>
        <source>Remove it (rm -r &quot;%1&quot;, as its owner or as administrator), or name a folder of your own in the environment variable FIREBIRD_LOCK.</source>
        <translation>Rimuoverla (rm -r &quot;%1&quot;, come suo proprietario o come amministratore), oppure indicare una cartella propria nella variabile d&apos;ambiente FIREBIRD_LOCK.</translation>
    </message>
    <message>
        <source>The engine&apos;s lock folder &quot;%1&quot; cannot be made: %2.</source>
        <translation>Impossibile creare la cartella dei lock del motore &quot;%1&quot;: %2.</translation>
    </message>
    <message>
        <source>The engine&apos;s lock folder &quot;%1&quot; cannot be read: %2.</source>
        <translation>Impossibile leggere la cartella dei lock del motore &quot;%1&quot;: %2.</translation>
    </message>
    <message>
        <source>The engine&apos;s lock folder &quot;%1&quot; is a link, not a folder of this account&apos;s.</source>
        <translation>La cartella dei lock del motore &quot;%1&quot; è un collegamento, non una cartella di questo account.</translation>
    </message>
    <message>
        <source>The engine&apos;s lock folder &quot;%1&quot; is not a folder.</source>
        <translation>La cartella dei lock del motore &quot;%1&quot; non è una cartella.</translation>
    </message>
    <message>
        <source>The engine&apos;s lock folder &quot;%1&quot; belongs to another account (%2).</source>
        <translation>La cartella dei lock del motore &quot;%1&quot; appartiene a un altro account (%2).</translation>
    </message>
    <message>
        <source>The engine&apos;s lock folder &quot;%1&quot; cannot be made private: %2.</source>
        <translation>Impossibile rendere privata la cartella dei lock del motore &quot;%1&quot;: %2.</translation>
    </message>
</context>
<context>
    <name>MySqlConnection</name>
    <message>
        <source>Cannot connect: the connection parameters name no driver (DriverID)</source>
        <translation>Impossibile collegarsi: i parametri di connessione non indicano il driver (DriverID)</translation>
    </message>
    <message>
        <source>Cannot connect: out of memory</source>
        <translation>Impossibile collegarsi: memoria esaurita</translation>
    </message>
    <message>
        <source>Cannot connect to the MySQL server &quot;%1&quot;</source>
        <translation>Impossibile collegarsi al server MySQL &quot;%1&quot;</translation>
    </message>
    <message>
        <source>The MySQL database is not connected</source>
        <translation>Il database MySQL non è aperto</translation>
    </message>
    <message>
        <source>Cannot run &quot;%1&quot;</source>
        <translation>Impossibile eseguire &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Cannot connect: driver &quot;%1&quot; is not available on this connection (DriverID=MySQL expected)</source>
        <translation>Impossibile collegarsi: il driver &quot;%1&quot; non è disponibile per questa connessione (serve DriverID=MySQL)</translation>
    </message>
</context>
<context>
    <name>MySqlQuery</name>
    <message>
        <source>Cannot run &quot;%1&quot;</source>
        <translation>Impossibile eseguire &quot;%1&quot;</translation>
    </message>
    <message>
        <source>&quot;%1&quot; returns no rows and cannot be opened</source>
        <translation>&quot;%1&quot; non restituisce righe e non può essere aperta</translation>
    </message>
    <message>
        <source>Cannot read from &quot;%1&quot;</source>
        <translation>Impossibile leggere da &quot;%1&quot;</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not open</source>
        <translation>&quot;%1&quot; non è aperta</translation>
    </message>
    <message>
        <source>Column %1 out of range: &quot;%2&quot; has %3 columns</source>
        <translation>Colonna %1 fuori intervallo: &quot;%2&quot; ha %3 colonne</translation>
    </message>
    <message>
        <source>The connection of &quot;%1&quot; no longer exists</source>
        <translation>La connessione di &quot;%1&quot; non esiste più</translation>
    </message>
</context>
<context>
    <name>NotesConversion</name>
    <message>
        <source>The patients do not come in code order: code %1 after %2</source>
        <translation>I pazienti non sono in ordine di codice: codice %1 dopo %2</translation>
    </message>
    <message>
        <source>A note of patient %1 holds the byte %2, which means no character in the character set %3</source>
        <translation>Una nota del paziente %1 contiene il byte %2, che non corrisponde ad alcun carattere nel set di caratteri %3</translation>
    </message>
</context>
<context>
    <name>NumberFit</name>
    <message>
        <source>less than the column holds (at least %1)</source>
        <translation>meno di quanto la colonna accetta (almeno %1)</translation>
    </message>
    <message>
        <source>more than the column holds (at most %1)</source>
        <translation>più di quanto la colonna accetta (al massimo %1)</translation>
    </message>
    <message>
        <source>the column&apos;s type holds no such value exactly (the nearest is %1)</source>
        <translation>il tipo della colonna non accetta esattamente questo valore (il più vicino è %1)</translation>
    </message>
    <message>
        <source>not a number</source>
        <translation>non è un numero</translation>
    </message>
</context>
<context>
    <name>ParamValues</name>
    <message>
        <source>Parameter &quot;%1&quot; not found in &quot;%2&quot;</source>
        <translation>Parametro &quot;%1&quot; non trovato in &quot;%2&quot;</translation>
    </message>
</context>
<context>
    <name>PatientCursor</name>
    <message>
        <source>The %1 do not come in patient order: code %2 after %3</source>
        <translation>Le righe di %1 non sono in ordine di paziente: codice %2 dopo %3</translation>
    </message>
</context>
<context>
    <name>PatientTargetChecks</name>
    <message>
        <source>Cannot tell whether the source and the target are one database</source>
        <translation>Impossibile stabilire se l&apos;origine e la destinazione sono lo stesso database</translation>
    </message>
</context>
<context>
    <name>Query</name>
    <message>
        <source>Cannot read from &quot;%1&quot;</source>
        <translation>Impossibile leggere da &quot;%1&quot;</translation>
    </message>
    <message>
        <source>the statement returns no rows</source>
        <translation>l&apos;istruzione non restituisce righe</translation>
    </message>
    <message>
        <source>Cannot open &quot;%1&quot;</source>
        <translation>Impossibile aprire &quot;%1&quot;</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not open</source>
        <translation>&quot;%1&quot; non è aperta</translation>
    </message>
    <message>
        <source>Cannot run &quot;%1&quot;</source>
        <translation>Impossibile eseguire &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Column %1 out of range: &quot;%2&quot; has %3 columns</source>
        <translation>Colonna %1 fuori intervallo: &quot;%2&quot; ha %3 colonne</translation>
    </message>
    <message>
        <source>Cannot assign &quot;%1&quot; to column %2.%3: %4</source>
        <translation>Impossibile assegnare &quot;%1&quot; alla colonna %2.%3: %4</translation>
    </message>
    <message>
        <source>Cannot append to &quot;%1&quot;: no table to write to</source>
        <translation>Impossibile aggiungere righe a &quot;%1&quot;: nessuna tabella in cui scrivere</translation>
    </message>
    <message>
        <source>Cannot store the row in %1</source>
        <translation>Impossibile salvare la riga in %1</translation>
    </message>
    <message>
        <source>Cannot read the primary key of %1</source>
        <translation>Impossibile leggere la chiave primaria di %1</translation>
    </message>
    <message>
        <source>The connection of &quot;%1&quot; no longer exists</source>
        <translation>La connessione di &quot;%1&quot; non esiste più</translation>
    </message>
</context>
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
    <message>
        <source>%1: the source holds the byte %2, which means no character in its character set %3</source>
        <translation>%1: l&apos;origine contiene il byte %2, che non corrisponde ad alcun carattere nel suo set di caratteri %3</translation>
    </message>
    <message>
        <source>%1 (%2): &quot;%3&quot; is less than the column holds: at least %4</source>
        <translation>%1 (%2): &quot;%3&quot; è meno di quanto la colonna accetta: almeno %4</translation>
    </message>
    <message>
        <source>%1 (%2): &quot;%3&quot; is more than the column holds: at most %4</source>
        <translation>%1 (%2): &quot;%3&quot; supera quanto la colonna accetta: al massimo %4</translation>
    </message>
    <message>
        <source>%1 (%2): &quot;%3&quot; has no exact value in the column&apos;s type; the nearest it holds is %4</source>
        <translation>%1 (%2): &quot;%3&quot; non ha un valore esatto nel tipo della colonna; il più vicino che accetta è %4</translation>
    </message>
</context>
<context>
    <name>ReportFile</name>
    <message>
        <source>cannot write the report file &quot;%1&quot;: %2</source>
        <translation>impossibile scrivere il file del rapporto &quot;%1&quot;: %2</translation>
    </message>
</context>
<context>
    <name>RowFault</name>
    <message>
        <source>Cannot write into %1</source>
        <translation>Impossibile scrivere in %1</translation>
    </message>
</context>
<context>
    <name>SameDatabase</name>
    <message>
        <source>the server lists a read-only database under a file name of at most %1 bytes, and &quot;%2&quot; has %3: give it a shorter path</source>
        <translation>il server elenca un database di sola lettura con un nome di file di al massimo %1 byte, e &quot;%2&quot; ne ha %3: dargli un percorso più corto</translation>
    </message>
</context>
<context>
    <name>SampleDatabases</name>
    <message>
        <source>The number of patients cannot be negative</source>
        <translation>Il numero dei pazienti non può essere negativo</translation>
    </message>
    <message>
        <source>The schema scripts (sql/*.sql) were not found</source>
        <translation>Gli script degli schemi (sql/*.sql) non sono stati trovati</translation>
    </message>
    <message>
        <source>No schema scripts in &quot;%1&quot;</source>
        <translation>Nessuno script degli schemi in &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Cannot make the folder &quot;%1&quot;</source>
        <translation>Impossibile creare la cartella &quot;%1&quot;</translation>
    </message>
    <message>
        <source>&quot;%1&quot; already exists (--replace overwrites it)</source>
        <translation>&quot;%1&quot; esiste già (--replace lo sovrascrive)</translation>
    </message>
    <message>
        <source>Cannot remove &quot;%1&quot;</source>
        <translation>Impossibile eliminare &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Creating %1</source>
        <translation>Creazione di %1</translation>
    </message>
</context>
<context>
    <name>SampleTableWriter</name>
    <message>
        <source>Column &quot;%1&quot; not found in table %2</source>
        <translation>Colonna &quot;%1&quot; non trovata nella tabella %2</translation>
    </message>
</context>
<context>
    <name>SchemaScripts</name>
    <message>
        <source>Cannot read the schema script &quot;%1&quot;: %2</source>
        <translation>Impossibile leggere lo script dello schema &quot;%1&quot;: %2</translation>
    </message>
</context>
<context>
    <name>TDMCloud1</name>
    <message>
        <source>Cloud Dati</source>
        <translation>Cloud Dati</translation>
    </message>
    <message>
        <source>Cloud Immagini</source>
        <translation>Cloud Immagini</translation>
    </message>
    <message>
        <source>Cloud Dati e Immagini</source>
        <translation>Cloud Dati e Immagini</translation>
    </message>
    <message>
        <source> non definito</source>
        <translation> non definito</translation>
    </message>
    <message>
        <source>Credenziali Cloud non presenti</source>
        <translation>Credenziali Cloud non presenti</translation>
    </message>
    <message>
        <source>Utente errato</source>
        <translation>Utente errato</translation>
    </message>
    <message>
        <source>Password Errata</source>
        <translation>Password Errata</translation>
    </message>
    <message>
        <source>Invalid cloud database port: &quot;%1&quot;</source>
        <translation>Porta del database cloud non valida: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>OK. Account </source>
        <translation>OK. Account </translation>
    </message>
</context>
<context>
    <name>TrialTarget</name>
    <message>
        <source>the temporary folder &quot;%1&quot; does not exist</source>
        <translation>la cartella temporanea &quot;%1&quot; non esiste</translation>
    </message>
</context>
<context>
    <name>Value</name>
    <message>
        <source>&quot;%1&quot; (%2) cannot be read as %3</source>
        <translation>&quot;%1&quot; (%2) non può essere letto come %3</translation>
    </message>
</context>
<context>
    <name>ValueConversion</name>
    <message>
        <source>a %1 is not a number</source>
        <translation>un %1 non è un numero</translation>
    </message>
    <message>
        <source>no text of character set %1 can become %2 here</source>
        <translation>nessun testo del set di caratteri %1 può diventare %2 qui</translation>
    </message>
</context>
</TS>
