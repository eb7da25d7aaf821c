// SPDX-License-Identifier: Apache-2.0

#include "LongDiary.h"

#include "db/Connection.h"

void lengthenOneDiary(const QString& sourceFile, int megabytes) {
    db::Connection c(
        QStringLiteral("DriverID=FB\r\nDatabase=%1\r\nuser_name=SYSDBA").arg(sourceFile));
    c.connect();
    // LIST builds the text inside the engine in one pass: a thousand lines of
    // a thousand bytes per megabyte.
    c.execute(
        QStringLiteral(
            "execute block as declare c integer; begin"
            " select first 1 n.codice_cliente from note n join cartelle c"
            "  on c.codice_cliente = n.codice_cliente into :c;"
            " update cartelle set note_cliniche = (select list(r.s, '') from ("
            "  with recursive k(n) as (select 1 from rdb$database union all"
            "   select n + 1 from k where n < 1000)"
            "  select lpad('', 1000, 'Controllo ' || a.n || ' caff' || ascii_char(232) || ' ') s"
            "  from k a cross join (select n from k where n <= %1) b) r)"
            " where codice_cliente = :c; end")
            .arg(megabytes));
}
