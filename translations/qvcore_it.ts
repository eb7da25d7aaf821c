<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT">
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
        <source>Open it through that server: choose &quot;Remoto&quot; with the server localhost.</source>
        <translation>Aprirlo tramite quel server: scegliere &quot;Remoto&quot; con il server localhost.</translation>
    </message>
    <message>
        <source>Open it through that server: give %1 localhost.</source>
        <translation>Aprirlo tramite quel server: indicare %1 localhost.</translation>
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
        <source>Copy the file into a folder you may write and open the copy. A copy made a read-only database (gfix -mode read_only COPY) opens without being written, also from a read-only medium.</source>
        <translation>Copiare il file in una cartella in cui si può scrivere e aprire la copia. Una copia resa database di sola lettura (gfix -mode read_only COPIA) si apre senza essere scritta, anche da un supporto di sola lettura.</translation>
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
        <source>Check the folder and the name; a name without a folder is looked for in the folder &quot;database&quot; beside the program.</source>
        <translation>Verificare la cartella e il nome; un nome senza cartella viene cercato nella cartella &quot;database&quot; accanto al programma.</translation>
    </message>
    <message>
        <source>Check the folder and the name; a name without a folder is looked for in the folder &quot;database&quot; beside qvimp.</source>
        <translation>Verificare la cartella e il nome; un nome senza cartella viene cercato nella cartella &quot;database&quot; accanto a qvimp.</translation>
    </message>
    <message>
        <source>The engine may not use its lock folder &quot;%1&quot;.</source>
        <translation>Il motore non può usare la sua cartella dei lock &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Give the account %1 write permission on that folder, or name a folder it may write in the environment variable FIREBIRD_LOCK.</source>
        <translation>Dare all&apos;account %1 il permesso di scrittura su quella cartella, oppure indicare una cartella in cui può scrivere nella variabile d&apos;ambiente FIREBIRD_LOCK.</translation>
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
</context>
</TS>
