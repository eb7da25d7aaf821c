<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT">
<context>
    <name>Cli</name>
    <message>
        <source>import a patient file (qvimp pazienti --help)</source>
        <translation>importa un file pazienti (qvimp pazienti --help)</translation>
    </message>
    <message>
        <source>import the price lists (qvimp prezzi --help)</source>
        <translation>importa gli elenchi prestazioni (qvimp prezzi --help)</translation>
    </message>
    <message>
        <source>compare an imported patient file with its source (qvimp verifica --help)</source>
        <translation>confronta un file pazienti importato con la sua origine (qvimp verifica --help)</translation>
    </message>
    <message>
        <source>make sample databases (also &quot;sample&quot;; qvimp esempio --help)</source>
        <translation>crea database di esempio (anche &quot;sample&quot;; qvimp esempio --help)</translation>
    </message>
    <message>
        <source>Moves a dental practice&apos;s data from Kardelo databases into Quelvar ones.</source>
        <translation>Trasferisce i dati di uno studio dentistico dai database di Kardelo a quelli di Quelvar.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a regular file; its settings are not used</source>
        <translation>&quot;%1&quot; non è un file regolare; le sue impostazioni non vengono usate</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be read (%2); its settings are not used</source>
        <translation>&quot;%1&quot; non si può leggere (%2); le sue impostazioni non vengono usate</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a text file; its settings are not used</source>
        <translation>&quot;%1&quot; non è un file di testo; le sue impostazioni non vengono usate</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is larger than %2 MiB, too large for a settings file; its settings are not used</source>
        <translation>&quot;%1&quot; supera %2 MiB, troppo per un file di impostazioni; le sue impostazioni non vengono usate</translation>
    </message>
    <message>
        <source>warning: %1</source>
        <translation>attenzione: %1</translation>
    </message>
    <message>
        <source>show the version and where the settings are read from</source>
        <translation>mostra la versione e da dove sono lette le impostazioni</translation>
    </message>
    <message>
        <source>Settings: %1
</source>
        <translation>Impostazioni: %1
</translation>
    </message>
    <message>
        <source>Defaults for every account: %1
</source>
        <translation>Valori predefiniti per tutti gli account: %1
</translation>
    </message>
    <message>
        <source>Databases named without a folder: %1
</source>
        <translation>Database indicati senza cartella: %1
</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>show this text</source>
        <translation>mostra questo testo</translation>
    </message>
    <message>
        <source>Usage: %1</source>
        <translation>Uso: %1</translation>
    </message>
    <message>
        <source>COMMAND [OPTIONS]</source>
        <translation>COMANDO [OPZIONI]</translation>
    </message>
    <message>
        <source>Commands:</source>
        <translation>Comandi:</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>Opzioni:</translation>
    </message>
</context>
<context>
    <name>ComparisonPrinter</name>
    <message>
        <source>different in %1: expected %2, found %3</source>
        <translation>diversa in %1: attesa %2, trovata %3</translation>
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
        <source>extra in the target</source>
        <translation>in più nella destinazione</translation>
    </message>
    <message>
        <source>diary without the notes (%1)</source>
        <translation>diario senza le note (%1)</translation>
    </message>
    <message>
        <source>diary with the notes %1</source>
        <translation>diario con le note %1</translation>
    </message>
    <message>
        <source>generator at %1, below the highest key of its table: it should be set to %2</source>
        <translation>generatore a %1, sotto la chiave più alta della sua tabella: andrebbe portato a %2</translation>
    </message>
    <message>
        <source>(in the target %1)</source>
        <translation>(nella destinazione %1)</translation>
    </message>
    <message>
        <source>Table</source>
        <translation>Tabella</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Totale</translation>
    </message>
    <message>
        <source>Carried</source>
        <translation>Trasferite</translation>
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
        <source>Refused</source>
        <translation>Rifiutate</translation>
    </message>
    <message>
        <source>Extra</source>
        <translation>In più</translation>
    </message>
    <message>
        <source>Diaries: %1 with the notes, %2 without them, %3 with them more than once; %4 patients with notes but no chart</source>
        <translation>Diari: %1 con le note, %2 senza, %3 con le note più di una volta; %4 pazienti con note ma senza cartella</translation>
    </message>
    <message>
        <source>Diaries: not compared (--no-note)</source>
        <translation>Diari: non confrontati (--no-note)</translation>
    </message>
    <message>
        <source>Differences: %1 (the first %2 here, all in the report file)</source>
        <translation>Differenze: %1 (qui le prime %2, tutte nel file di rapporto)</translation>
    </message>
    <message>
        <source>Differences: %1</source>
        <translation>Differenze: %1</translation>
    </message>
</context>
<context>
    <name>CompletedWords</name>
    <message>
        <source>A real import would leave behind: %1.</source>
        <translation>Un&apos;importazione vera lascerebbe indietro: %1.</translation>
    </message>
</context>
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
    <name>DatabaseRole</name>
    <message>
        <source>source patient file</source>
        <translation>file pazienti di origine</translation>
    </message>
    <message>
        <source>target patient file</source>
        <translation>file pazienti di destinazione</translation>
    </message>
    <message>
        <source>source configuration database</source>
        <translation>database di configurazione di origine</translation>
    </message>
    <message>
        <source>target configuration database</source>
        <translation>database di configurazione di destinazione</translation>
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
<context>
    <name>ImportCommand</name>
    <message>
        <source>Replaces the price lists CODICI, CODICI2 and CODICI_ORTO of the target configuration database with those of the source: each table is dropped and created in one transaction and filled in a second one.</source>
        <translation>Sostituisce gli elenchi prestazioni CODICI, CODICI2 e CODICI_ORTO del database di configurazione di destinazione con quelli dell&apos;origine: ogni tabella viene eliminata e ricreata in una transazione e riempita in una seconda.</translation>
    </message>
    <message>
        <source>importing from the %1 into the %2</source>
        <translation>importazione dal %1 nel %2</translation>
    </message>
    <message>
        <source>%1: stopped after copying %2, while copying %3: %4</source>
        <translation>%1: interrotta dopo aver copiato %2, durante la copia di %3: %4</translation>
    </message>
    <message>
        <source>%1: stopped after copying %2: %3</source>
        <translation>%1: interrotta dopo aver copiato %2: %3</translation>
    </message>
    <message>
        <source>%1: stopped while copying %2: %3</source>
        <translation>%1: interrotta durante la copia di %2: %3</translation>
    </message>
    <message>
        <source>%1: stopped before any table was copied: %2</source>
        <translation>%1: interrotta prima di copiare qualsiasi tabella: %2</translation>
    </message>
    <message>
        <source>the %1 already holds rows (%2); a run would refuse the rows with the same keys and add the images and the notes again. Nothing was written. Give --allow-nonempty-target to import into it all the same</source>
        <translation>il %1 contiene già righe (%2); un&apos;importazione rifiuterebbe le righe con le stesse chiavi e aggiungerebbe di nuovo le immagini e le note. Non è stato scritto nulla. Indicare --allow-nonempty-target per importarvi comunque</translation>
    </message>
    <message>
        <source>the %1 is not a target patient file, it has no %2. Nothing was written</source>
        <translation>il %1 non è un file pazienti di destinazione, non ha %2. Non è stato scritto nulla</translation>
    </message>
    <message>
        <source>nothing was written: the %1 is as it was before the run</source>
        <translation>non è stato scritto nulla: il %1 è com&apos;era prima dell&apos;importazione</translation>
    </message>
    <message>
        <source>the price lists listed as copied were replaced and filled, the others are as they were in the %1</source>
        <translation>gli elenchi prestazioni indicati come copiati sono stati sostituiti e riempiti, gli altri sono com&apos;erano nel %1</translation>
    </message>
    <message>
        <source>the price lists listed as copied were replaced and filled, the others are as they were in the %1; %2 created anew and left empty</source>
        <translation>gli elenchi prestazioni indicati come copiati sono stati sostituiti e riempiti, gli altri sono com&apos;erano nel %1; %2 ricreati e lasciati vuoti</translation>
    </message>
    <message>
        <source>the report file &quot;%1&quot; is one of the databases of the run</source>
        <translation>il file di rapporto &quot;%1&quot; è uno dei database dell&apos;importazione</translation>
    </message>
    <message>
        <source>%1 Run &quot;qvimp verifica&quot; with the same source and target to tell.</source>
        <translation>%1 Eseguire &quot;qvimp verifica&quot; con la stessa origine e la stessa destinazione per saperlo.</translation>
    </message>
    <message>
        <source>stopped by the operator</source>
        <translation>interrotta dall&apos;operatore</translation>
    </message>
    <message>
        <source>The target against the source:</source>
        <translation>La destinazione confrontata con l&apos;origine:</translation>
    </message>
    <message>
        <source>The target could not be compared with the source: %1</source>
        <translation>Non è stato possibile confrontare la destinazione con l&apos;origine: %1</translation>
    </message>
    <message>
        <source>Trial run (--dry-run): the import was undone, nothing was written to the %1.</source>
        <translation>Prova (--dry-run): l&apos;importazione è stata annullata, non è stato scritto nulla nel %1.</translation>
    </message>
    <message>
        <source>no table of this system reads the character set of %1, so their texts cannot arrive as the same characters. Nothing was written. Have the column converted to another character set (for example WIN1252 or UTF8) in its database, then run again</source>
        <translation>nessuna tabella di questo sistema legge il set di caratteri di %1, quindi i loro testi non possono arrivare con gli stessi caratteri. Non è stato scritto nulla. Far convertire la colonna in un altro set di caratteri (per esempio WIN1252 o UTF8) nel suo database, poi ripetere</translation>
    </message>
    <message>
        <source>the price list the import creates in the %1 has %2 NOT NULL without a default, and the %3 has no column of that name: every row would be refused. Nothing was written. Add the column to the source&apos;s price list</source>
        <translation>il prezziario che l&apos;importazione crea nel %1 ha %2 NOT NULL senza valore predefinito, e il %3 non ha una colonna con quel nome: ogni riga sarebbe rifiutata. Non è stato scritto nulla. Aggiungere la colonna al prezziario di origine</translation>
    </message>
    <message>
        <source>the price lists the import creates in the %1 have %2 NOT NULL without a default, and the %3 has no columns of those names: every row of those tables would be refused. Nothing was written. Add the columns to the source&apos;s price lists</source>
        <translation>i prezziari che l&apos;importazione crea nel %1 hanno %2 NOT NULL senza valore predefinito, e il %3 non ha colonne con quei nomi: ogni riga di quelle tabelle sarebbe rifiutata. Non è stato scritto nulla. Aggiungere le colonne ai prezziari di origine</translation>
    </message>
    <message>
        <source>the %1 has %2 NOT NULL without a default, and the %3 has no column of that name: every row of that table would be refused. Nothing was written. Add a default to that column in the target, or the column to the source</source>
        <translation>il %1 ha %2 NOT NULL senza valore predefinito, e il %3 non ha una colonna con quel nome: ogni riga di quella tabella sarebbe rifiutata. Non è stato scritto nulla. Aggiungere un valore predefinito a quella colonna nella destinazione, oppure la colonna all&apos;origine</translation>
    </message>
    <message>
        <source>the %1 has %2 NOT NULL without a default, and the %3 has no columns of those names: every row of those tables would be refused. Nothing was written. Add a default to each of those columns in the target, or the columns to the source</source>
        <translation>il %1 ha %2 NOT NULL senza valore predefinito, e il %3 non ha colonne con quei nomi: ogni riga di quelle tabelle sarebbe rifiutata. Non è stato scritto nulla. Aggiungere un valore predefinito a ciascuna di quelle colonne nella destinazione, oppure le colonne all&apos;origine</translation>
    </message>
    <message>
        <source>Exit status: 0 every row stored, 3 rows refused, notes left unconverted or the target found different, 1 stopped (an error, Ctrl-C, a refused source or target) or ended with the commit&apos;s outcome unknown, 2 wrong usage or the source and the target are the same database.</source>
        <translation>Stato di uscita: 0 ogni riga salvata, 3 righe rifiutate, note non convertite o destinazione trovata diversa, 1 interrotta (un errore, Ctrl-C, un&apos;origine o una destinazione rifiutata) o terminata con l&apos;esito della conferma sconosciuto, 2 uso errato oppure origine e destinazione sono lo stesso database.</translation>
    </message>
    <message>
        <source>%1 (before the run %2)</source>
        <translation>%1 (prima dell&apos;importazione %2)</translation>
    </message>
    <message>
        <source>the server undoes what the run had not committed</source>
        <translation>il server annulla ciò che l&apos;importazione non aveva confermato</translation>
    </message>
    <message>
        <source>the commit had been sent: whether the %1 holds the import is unknown (outcome unknown). Run &quot;qvimp verifica&quot; with the same source and target to tell</source>
        <translation>la conferma era stata inviata: non si sa se il %1 contiene l&apos;importazione (esito sconosciuto). Eseguire &quot;qvimp verifica&quot; con la stessa origine e la stessa destinazione per saperlo</translation>
    </message>
    <message>
        <source>the import had been committed to the %1; the comparison did not end. Run &quot;qvimp verifica&quot; with the same source and target to compare them</source>
        <translation>l&apos;importazione era stata confermata nel %1; il confronto non è terminato. Eseguire &quot;qvimp verifica&quot; con la stessa origine e la stessa destinazione per confrontarli</translation>
    </message>
    <message>
        <source>Exit status: 0 every row stored, 3 rows refused, 1 stopped (an error, Ctrl-C, a source that is no Kardelo configuration database, a source price list whose rows the new table would all refuse), 2 wrong usage or the source and the target are the same database.</source>
        <translation>Stato di uscita: 0 ogni riga salvata, 3 righe rifiutate, 1 interrotta (un errore, Ctrl-C, un&apos;origine che non è un database di configurazione di Kardelo, un prezziario di origine di cui la nuova tabella rifiuterebbe ogni riga), 2 uso errato oppure origine e destinazione sono lo stesso database.</translation>
    </message>
    <message>
        <source>the %1 is a Quelvar patient file, not a Kardelo one: it holds %2, which only Quelvar makes. Nothing was written. Give the Kardelo patient file as --source</source>
        <translation>il %1 è un file pazienti di Quelvar, non di Kardelo: contiene %2, che solo Quelvar crea. Non è stato scritto nulla. Indicare come --source il file pazienti di Kardelo</translation>
    </message>
    <message>
        <source>the %1 is a Quelvar configuration database, not a Kardelo one: it defines %2, which only Quelvar does. Nothing was written. Give the Kardelo configuration database as --source</source>
        <translation>il %1 è un database di configurazione di Quelvar, non di Kardelo: definisce %2, che solo Quelvar definisce. Non è stato scritto nulla. Indicare come --source il database di configurazione di Kardelo</translation>
    </message>
    <message>
        <source>the %1 is not a Kardelo patient file, it has no %2. Nothing was written</source>
        <translation>il %1 non è un file pazienti di Kardelo, non ha %2. Non è stato scritto nulla</translation>
    </message>
    <message>
        <source>the %1 is not a Kardelo configuration database, it has no %2. Nothing was written</source>
        <translation>il %1 non è un database di configurazione di Kardelo, non ha %2. Non è stato scritto nulla</translation>
    </message>
    <message>
        <source>Copies the patient file (patients, charts, treatments, accounting entries, images), turns the source&apos;s notes into the diary of each patient&apos;s latest chart and realigns the target&apos;s generators. All of it is written in one transaction: an error, Ctrl-C or a crash before the commit leaves the target as it was (or the message names the generators that could not be set back); a run ended while its commit was under way says that its outcome is unknown. A target that already holds rows is refused unless --allow-nonempty-target is given. After a completed import the target is compared with the source as &quot;qvimp verifica&quot; does.</source>
        <translation>Copia il file pazienti (pazienti, cartelle, trattamenti, movimenti contabili, immagini), converte le note dell&apos;origine nel diario dell&apos;ultima cartella di ogni paziente e riallinea i generatori della destinazione. Tutto viene scritto in una sola transazione: un errore, Ctrl-C o un arresto improvviso prima della conferma lasciano la destinazione com&apos;era (oppure il messaggio indica i generatori che non è stato possibile riportare indietro); un&apos;importazione terminata mentre la conferma era in corso dice che il suo esito è sconosciuto. Una destinazione che contiene già righe viene rifiutata, a meno di --allow-nonempty-target. Dopo un&apos;importazione completa la destinazione viene confrontata con l&apos;origine come fa &quot;qvimp verifica&quot;.</translation>
    </message>
    <message>
        <source>the server undoes the rows the run had not committed, but %1</source>
        <translation>il server annulla le righe che l&apos;importazione non aveva confermato, ma %1</translation>
    </message>
    <message>
        <source>the rows the run had not committed are not in the %1: the engine discards them when the file is next opened</source>
        <translation>le righe che l&apos;importazione non aveva confermato non sono nel %1: il motore le scarta alla prossima apertura del file</translation>
    </message>
    <message>
        <source>the rows the run had not committed are not in the %1: the engine discards them when the file is next opened; but %2</source>
        <translation>le righe che l&apos;importazione non aveva confermato non sono nel %1: il motore le scarta alla prossima apertura del file; ma %2</translation>
    </message>
    <message>
        <source>the %1 &quot;%2&quot; is in the engine&apos;s backup mode: a backup is under way, or one was cut short, and what a run writes would go to the file beside it (its .delta) instead of the target. Nothing was written. Wait for the backup to end, or end it with &quot;ALTER DATABASE END BACKUP&quot; (isql), then run again</source>
        <translation>il %1 &quot;%2&quot; è in modalità di backup del motore di database: un backup è in corso, oppure uno è stato interrotto, e quanto un&apos;importazione scrive finirebbe nel file accanto (il suo .delta) invece che nella destinazione. Non è stato scritto nulla. Attendere la fine del backup, oppure terminarlo con &quot;ALTER DATABASE END BACKUP&quot; (isql), poi ripetere</translation>
    </message>
    <message>
        <source>no room for a rehearsal copy of the %1 in %2: the trial runs on a copy of the target there, and the copy, or the rows the trial writes into it, did not fit. The target was not touched. Free space there or point TMPDIR elsewhere, then run the trial again (%3)</source>
        <translation>non c&apos;è spazio per la copia di prova del %1 in %2: la prova lavora su una copia della destinazione in quella cartella, e la copia, o le righe che la prova vi scrive, non ci stanno. La destinazione non è stata toccata. Liberare spazio in quella cartella oppure indicarne un&apos;altra con TMPDIR, poi ripetere la prova (%3)</translation>
    </message>
    <message>
        <source>the trial could not make or write its rehearsal copy of the %1 in %2. The target was not touched. Check that folder or point TMPDIR elsewhere, then run the trial again (%3)</source>
        <translation>la prova non ha potuto creare o scrivere la sua copia del %1 in %2. La destinazione non è stata toccata. Controllare quella cartella oppure indicarne un&apos;altra con TMPDIR, poi ripetere la prova (%3)</translation>
    </message>
    <message>
        <source>One left ahead only makes the next records skip numbers; read each with &quot;select gen_id(NAME, 0) from rdb$database&quot; and set it back with &quot;set generator NAME to VALUE&quot;</source>
        <translation>Un generatore più avanti fa solo saltare dei numeri ai prossimi record; leggere ciascuno con &quot;select gen_id(NOME, 0) from rdb$database&quot; e riportarlo indietro con &quot;set generator NOME to VALORE&quot;</translation>
    </message>
    <message>
        <source>no row was written to the %1, but these generators could not be set back and may stand further on than before the run: %2. %3</source>
        <translation>nessuna riga è stata scritta nel %1, ma questi generatori non è stato possibile riportarli indietro e possono essere più avanti di prima dell&apos;importazione: %2. %3</translation>
    </message>
    <message>
        <source>the generators were not set back and may stand further on than before the run: %1. %2</source>
        <translation>i generatori non sono stati riportati indietro e possono essere più avanti di prima dell&apos;importazione: %1. %2</translation>
    </message>
    <message>
        <source>the commit of the price list %2 had been sent: whether %2 in the %1 was filled or left empty is unknown (outcome unknown). The price lists before it were replaced and filled, those after it are as they were. Run &quot;qvimp prezzi&quot; again to replace them all</source>
        <translation>la conferma del prezziario %2 era stata inviata: non si sa se %2 nel %1 è stato riempito o è rimasto vuoto (esito sconosciuto). I prezziari precedenti sono stati sostituiti e riempiti, i successivi sono rimasti com&apos;erano. Eseguire di nuovo &quot;qvimp prezzi&quot; per sostituirli tutti</translation>
    </message>
    <message>
        <source>stopped by SIGTERM (the system or another program asked qvimp to end)</source>
        <translation>interrotta da SIGTERM (il sistema o un altro programma ha chiesto a qvimp di terminare)</translation>
    </message>
    <message>
        <source>stopped by SIGHUP (the terminal of qvimp was closed)</source>
        <translation>interrotta da SIGHUP (il terminale di qvimp è stato chiuso)</translation>
    </message>
    <message>
        <source>%1; ended at once while waiting for the database server</source>
        <translation>%1; terminata subito mentre attendeva il server del database</translation>
    </message>
    <message>
        <source>%1; ended at once while the database engine in this program was still at work</source>
        <translation>%1; terminata subito mentre il motore del database in questo programma stava ancora lavorando</translation>
    </message>
</context>
<context>
    <name>ImportOptions</name>
    <message>
        <source>FILE</source>
        <translation>FILE</translation>
    </message>
    <message>
        <source>HOST</source>
        <translation>HOST</translation>
    </message>
    <message>
        <source>the Firebird server that holds the source (host or host/port); without it the embedded engine opens the file</source>
        <translation>il server Firebird che contiene l&apos;origine (host o host/porta); senza, il file viene aperto dal motore incorporato</translation>
    </message>
    <message>
        <source>the Quelvar patient file to import into, named as --source is</source>
        <translation>il file pazienti di Quelvar in cui importare, indicato come per --source</translation>
    </message>
    <message>
        <source>the Quelvar configuration database whose price lists are replaced, named as --source is</source>
        <translation>il database di configurazione di Quelvar di cui si sostituiscono gli elenchi prestazioni, indicato come per --source</translation>
    </message>
    <message>
        <source>the Quelvar patient file the import wrote into, only read; named as --source is</source>
        <translation>il file pazienti di Quelvar in cui l&apos;importazione ha scritto, solo letto; indicato come per --source</translation>
    </message>
    <message>
        <source>the Firebird server that holds the target (host or host/port); without it the embedded engine opens the file</source>
        <translation>il server Firebird che contiene la destinazione (host o host/porta); senza, il file viene aperto dal motore incorporato</translation>
    </message>
    <message>
        <source>USER</source>
        <translation>UTENTE</translation>
    </message>
    <message>
        <source>the password is the first line of FILE; default: config.ini, key pwd, else the built-in default</source>
        <translation>la password è la prima riga di FILE; predefinita: config.ini, chiave pwd, altrimenti quella integrata nel programma</translation>
    </message>
    <message>
        <source>leave the clinical diaries as they are: the source&apos;s notes are not converted</source>
        <translation>lascia i diari clinici come sono: le note dell&apos;origine non vengono convertite</translation>
    </message>
    <message>
        <source>the import ran with --no-note: the diaries are compared with the source&apos;s</source>
        <translation>l&apos;importazione è stata eseguita con --no-note: i diari vengono confrontati con quelli dell&apos;origine</translation>
    </message>
    <message>
        <source>do not compare the target with the source after the import</source>
        <translation>non confrontare la destinazione con l&apos;origine dopo l&apos;importazione</translation>
    </message>
    <message>
        <source>the report of &quot;qvimp pazienti --report&quot;: its refused rows then show as missing, with the database&apos;s message</source>
        <translation>il rapporto di &quot;qvimp pazienti --report&quot;: le sue righe rifiutate risultano allora mancanti, con il messaggio del database</translation>
    </message>
    <message>
        <source>write every difference to FILE as JSON</source>
        <translation>scrive ogni differenza in FILE in formato JSON</translation>
    </message>
    <message>
        <source>write the report of the run to FILE as JSON, with every refused row; it is made before the import starts</source>
        <translation>scrive il rapporto dell&apos;importazione in FILE in formato JSON, con ogni riga rifiutata; il file viene creato prima che l&apos;importazione inizi</translation>
    </message>
    <message>
        <source>import into a target that already holds rows: rows with keys already there are refused, images and notes are added again</source>
        <translation>importa in una destinazione che contiene già righe: le righe con chiavi già presenti vengono rifiutate, immagini e note vengono aggiunte di nuovo</translation>
    </message>
    <message>
        <source>run the whole import, then undo it: the summary is the real run&apos;s, nothing is written</source>
        <translation>esegue tutta l&apos;importazione e poi la annulla: il riepilogo è quello di un&apos;importazione vera, non viene scritto nulla</translation>
    </message>
    <message>
        <source>the Kardelo configuration database, only read. A FILE without a folder is looked for in the database folder (qvimp --version says which); with --source-host, FILE is the file&apos;s name on that server</source>
        <translation>il database di configurazione di Kardelo, solo letto. Un FILE senza cartella è cercato nella cartella dei database (qvimp --version dice quale); con --source-host, FILE è il nome del file su quel server</translation>
    </message>
    <message>
        <source>the Kardelo patient file, only read. A FILE without a folder is looked for in the database folder (qvimp --version says which); with --source-host, FILE is the file&apos;s name on that server</source>
        <translation>il file pazienti di Kardelo, solo letto. Un FILE senza cartella è cercato nella cartella dei database (qvimp --version dice quale); con --source-host, FILE è il nome del file su quel server</translation>
    </message>
    <message>
        <source>the login for both databases; default: config.ini (qvimp --version says where), section Database, key User, else SYSDBA</source>
        <translation>l&apos;utente per entrambi i database; predefinito: config.ini (qvimp --version dice dove), sezione Database, chiave User, altrimenti SYSDBA</translation>
    </message>
    <message>
        <source>write the migration certificate of the comparison to FILE (PDF, A4)</source>
        <translation>scrive il verbale di migrazione della verifica nel FILE (PDF, A4)</translation>
    </message>
    <message>
        <source>write the migration certificate to FILE (PDF, A4); default: beside --report, with .pdf for .json. A trial writes none</source>
        <translation>scrive il verbale di migrazione nel FILE (PDF, A4); predefinito: accanto a --report, con .pdf al posto di .json. Una prova non ne scrive</translation>
    </message>
    <message>
        <source>--certificate cannot go with --dry-run: a trial writes no certificate</source>
        <translation>--certificate non può andare con --dry-run: una prova non scrive il verbale</translation>
    </message>
    <message>
        <source>--certificate and --report name the same file</source>
        <translation>--certificate e --report indicano lo stesso file</translation>
    </message>
</context>
<context>
    <name>LoginSettings</name>
    <message>
        <source>cannot read the password file &quot;%1&quot;: %2</source>
        <translation>impossibile leggere il file della password &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>no such file</source>
        <translation>il file non esiste</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>non è un file regolare</translation>
    </message>
    <message>
        <source>its first line is longer than %1 bytes</source>
        <translation>la sua prima riga supera %1 byte</translation>
    </message>
    <message>
        <source>its first line is empty; it must hold the password</source>
        <translation>la sua prima riga è vuota; deve contenere la password</translation>
    </message>
    <message>
        <source>its first line holds a NUL character, which no password holds</source>
        <translation>la sua prima riga contiene un carattere NUL, che nessuna password contiene</translation>
    </message>
</context>
<context>
    <name>NumberText</name>
    <message>
        <source>en_US</source>
        <comment>the locale whose digit grouping numbers follow</comment>
        <translation>it_IT</translation>
    </message>
</context>
<context>
    <name>ProgressPrinter</name>
    <message>
        <source>%1/%2 rows</source>
        <translation>%1/%2 righe</translation>
    </message>
    <message>
        <source>%1 rows</source>
        <translation>%1 righe</translation>
    </message>
    <message>
        <source>%1 rows/s</source>
        <translation>%1 righe/s</translation>
    </message>
    <message>
        <source>%1 left</source>
        <translation>%1 rimanenti</translation>
    </message>
</context>
<context>
    <name>SampleCommand</name>
    <message>
        <source>the folder the four databases are made in</source>
        <translation>la cartella in cui vengono creati i quattro database</translation>
    </message>
    <message>
        <source>DIR</source>
        <translation>CARTELLA</translation>
    </message>
    <message>
        <source>how many patients the source patient file holds (default 1000)</source>
        <translation>quanti pazienti contiene il file pazienti di origine (predefinito 1000)</translation>
    </message>
    <message>
        <source>the same seed (default 1) gives the same data</source>
        <translation>lo stesso seme (predefinito 1) dà gli stessi dati</translation>
    </message>
    <message>
        <source>a folder of schema scripts to use instead of those built into the program</source>
        <translation>una cartella di script dello schema da usare al posto di quelli integrati nel programma</translation>
    </message>
    <message>
        <source>overwrite sample files already in the folder</source>
        <translation>sovrascrive i file di esempio già presenti nella cartella</translation>
    </message>
    <message>
        <source>Makes four sample Firebird databases on the embedded engine: a source patient file, an empty target patient file and the two configuration databases with their price lists. &quot;qvimp sample&quot; is the same.</source>
        <translation>Crea quattro database Firebird di esempio con il motore incorporato: un file pazienti di origine, un file pazienti di destinazione vuoto e i due database di configurazione con i loro elenchi prestazioni. &quot;qvimp sample&quot; è lo stesso comando.</translation>
    </message>
    <message>
        <source>%1 %2 %3 rows</source>
        <translation>%1 %2 %3 righe</translation>
    </message>
    <message>
        <source>Sample databases ready in %1 s:</source>
        <translation>Database di esempio pronti in %1 s:</translation>
    </message>
    <message>
        <source>the default character set of the Kardelo databases (default NONE), e.g. DOS850 or WIN1250</source>
        <translation>il set di caratteri predefinito dei database di Kardelo (predefinito NONE), per esempio DOS850 o WIN1250</translation>
    </message>
    <message>
        <source>SET</source>
        <translation>SET</translation>
    </message>
    <message>
        <source>the default character set of the Quelvar databases (default WIN1252), e.g. UTF8</source>
        <translation>il set di caratteri predefinito dei database di Quelvar (predefinito WIN1252), per esempio UTF8</translation>
    </message>
    <message>
        <source>--%1: %2 is not a character set this program reads and writes</source>
        <translation>--%1: %2 non è un set di caratteri che questo programma legge e scrive</translation>
    </message>
</context>
<context>
    <name>StopOnInterrupt</name>
    <message>
        <source>stopping: waiting for the database server to answer. Press Ctrl-C again to end at once.</source>
        <translation>interruzione: in attesa che il server del database risponda. Premere di nuovo Ctrl-C per terminare subito.</translation>
    </message>
    <message>
        <source>stopping: waiting for the database engine in this program to end its work on the file (undoing a long run takes some seconds). Press Ctrl-C again to end at once.</source>
        <translation>interruzione: in attesa che il motore di database di questo programma termini il suo lavoro sul file (annullare un&apos;importazione lunga richiede alcuni secondi). Premere di nuovo Ctrl-C per terminare subito.</translation>
    </message>
</context>
<context>
    <name>SummaryPrinter</name>
    <message>
        <source>... (%1 in all)</source>
        <translation>... (%1 in tutto)</translation>
    </message>
    <message>
        <source>Source columns the target lacks (their values do not arrive):</source>
        <translation>Colonne dell&apos;origine che mancano nella destinazione (i loro valori non arrivano):</translation>
    </message>
    <message>
        <source>%1: %2 rows hold a value</source>
        <translation>%1: %2 righe hanno un valore</translation>
    </message>
    <message>
        <source>Target columns the source lacks (they get the target&apos;s default, or null):</source>
        <translation>Colonne della destinazione che mancano nell&apos;origine (ricevono il valore predefinito della destinazione, o null):</translation>
    </message>
    <message>
        <source>Table</source>
        <translation>Tabella</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Totale</translation>
    </message>
    <message>
        <source>%1 (stopped)</source>
        <translation>%1 (interrotta)</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>Lette</translation>
    </message>
    <message>
        <source>Stored</source>
        <translation>Salvate</translation>
    </message>
    <message>
        <source>Refused</source>
        <translation>Rifiutate</translation>
    </message>
    <message>
        <source>Notes: converted for %1 patients</source>
        <translation>Note: convertite per %1 pazienti</translation>
    </message>
    <message>
        <source>already in the diary, not added again, for %1 patients</source>
        <translation>già nel diario, non aggiunte di nuovo, per %1 pazienti</translation>
    </message>
    <message>
        <source>left unconverted, no chart in the target, for %1 patients: %2</source>
        <translation>non convertite, nessuna cartella nella destinazione, per %1 pazienti: %2</translation>
    </message>
    <message>
        <source>left unconverted, patient not in the target, for %1 patients: %2</source>
        <translation>non convertite, paziente assente nella destinazione, per %1 pazienti: %2</translation>
    </message>
    <message>
        <source>Generators (would be set):</source>
        <translation>Generatori (valori che avrebbero):</translation>
    </message>
    <message>
        <source>Generators:</source>
        <translation>Generatori:</translation>
    </message>
    <message>
        <source>Refused rows: %1 (the first %2 here, all in the report file)</source>
        <translation>Righe rifiutate: %1 (qui le prime %2, tutte nel file di rapporto)</translation>
    </message>
    <message>
        <source>Refused rows: %1</source>
        <translation>Righe rifiutate: %1</translation>
    </message>
</context>
<context>
    <name>UsageError</name>
    <message>
        <source>no password on the command line: put it on the first line of a file and name it with --password-file</source>
        <translation>nessuna password sulla riga di comando: scriverla nella prima riga di un file e indicarlo con --password-file</translation>
    </message>
    <message>
        <source>unknown option &quot;%1&quot;</source>
        <translation>opzione sconosciuta &quot;%1&quot;</translation>
    </message>
    <message>
        <source>unknown command &quot;%1&quot;</source>
        <translation>comando sconosciuto &quot;%1&quot;</translation>
    </message>
    <message>
        <source>%1 needs a value</source>
        <translation>%1 richiede un valore</translation>
    </message>
    <message>
        <source>%1 takes no value</source>
        <translation>%1 non accetta un valore</translation>
    </message>
    <message>
        <source>%1 wants a whole number from 0</source>
        <translation>%1 richiede un numero intero da 0 in su</translation>
    </message>
    <message>
        <source>%1 is required</source>
        <translation>%1 è obbligatoria</translation>
    </message>
    <message>
        <source>unexpected argument &quot;%1&quot;: every value follows the option it belongs to</source>
        <translation>argomento inatteso &quot;%1&quot;: ogni valore segue l&apos;opzione a cui appartiene</translation>
    </message>
    <message>
        <source>%1 holds %2, which no file name, host, port or user name holds</source>
        <translation>%1 contiene %2, che nessun nome di file, host, porta o utente contiene</translation>
    </message>
</context>
<context>
    <name>VerifyCommand</name>
    <message>
        <source>Reads a Kardelo patient file and the Quelvar patient file it was imported into, and tells per table how many rows the import carries, how many the target holds identical, different, missing, and extra; and whether each patient&apos;s notes close the diary of the latest chart once. Neither file is written.</source>
        <translation>Legge un file pazienti di Kardelo e il file pazienti di Quelvar in cui è stato importato, e dice per ogni tabella quante righe l&apos;importazione trasferisce, quante la destinazione ne contiene identiche, diverse, mancanti e in più; e se le note di ogni paziente chiudono una sola volta il diario dell&apos;ultima cartella. Nessuno dei due file viene scritto.</translation>
    </message>
    <message>
        <source>Exit status: 0 the target holds what the import carries (rows it reported refused aside), 3 differences, 1 an error, 2 wrong usage.</source>
        <translation>Stato di uscita: 0 la destinazione contiene ciò che l&apos;importazione trasferisce (a parte le righe che ha indicato come rifiutate), 3 differenze, 1 un errore, 2 uso errato.</translation>
    </message>
    <message>
        <source>the source and the target are the same database</source>
        <translation>origine e destinazione sono lo stesso database</translation>
    </message>
    <message>
        <source>the report file &quot;%1&quot; is one of the databases of the run</source>
        <translation>il file di rapporto &quot;%1&quot; è uno dei database del confronto</translation>
    </message>
    <message>
        <source>comparing the patient files stopped: %1</source>
        <translation>il confronto dei file pazienti si è interrotto: %1</translation>
    </message>
</context>
</TS>
