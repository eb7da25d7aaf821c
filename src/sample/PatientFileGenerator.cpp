// SPDX-License-Identifier: Apache-2.0

#include "sample/PatientFileGenerator.h"

#include "common/Windows1252.h"
#include "sample/TreatmentCatalogue.h"

#include <QTime>
#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <span>

namespace sample {

namespace {

// Positions (patient index modulo Period) of the planted rows; each is met
// once in every Period patients, the first time within the first 50.
constexpr int Period = 500;
constexpr int LongSurname = 7;      // anagrafica.COGNOME too long for the target
constexpr int NoSurname = 9;        // anagrafica.COGNOME null, mandatory in the target
constexpr int DeletedPatient = 11;  // code negated, as the source marks deleted patients
constexpr int SharedChart = 13;     // chart number already used by another patient
constexpr int UndatedChart = 17;    // cartelle.DATA_APERTURA null, mandatory in the target
constexpr int LetterDiscount = 19;  // cartelle.MOD_SCONTO 'S', not a BOOL of the target
constexpr int LongTreatment = 23;   // clinica.DESCRIZIONE too long for the target
constexpr int OrphanTreatment = 29; // clinica.CODICE_CLIENTE null
constexpr int OrphanEntry = 31;     // contab.CODICE_CLIENTE null
constexpr int LongEntry = 37;       // contab.DESCRIZIONE too long for the target
constexpr int LongImagePath = 41;   // immagini.FILE_NAME too long for the target
constexpr int NotesNoChart = 47;    // notes but no chart at all
constexpr int PlaceholderIndex = 4; // the practice's placeholder patient, code 0

// Matches one position in every block of 500 patients, e.g. index 507 gives 507 % 500 = 7, so
// patient 508 is the second one with a LongSurname. PlaceholderIndex is not tested through this,
// so code 0 appears only once.
bool planted(int index, int what) {
    return index % Period == what;
}

struct City {
    const char* name;
    const char* province;
    const char* cap;
    const char* area;
};

// Several names carry accented letters, and one province code appears for more than one city, so
// both the encoding and non-unique values get exercised.
constexpr City Cities[] = {
    {"Forlì", "FC", "47121", "0543"},
    {"Cantù", "CO", "22063", "031"},
    {"Paternò", "CT", "95047", "095"},
    {"Mondovì", "CN", "12084", "0174"},
    {"Cefalù", "PA", "90015", "0921"},
    {"Canicattì", "AG", "92024", "0922"},
    {"Milano", "MI", "20121", "02"},
    {"Roma", "RM", "00185", "06"},
    {"Torino", "TO", "10121", "011"},
    {"Napoli", "NA", "80121", "081"},
    {"Bologna", "BO", "40121", "051"},
    {"Firenze", "FI", "50121", "055"},
    {"Genova", "GE", "16121", "010"},
    {"Verona", "VR", "37121", "045"},
    {"Padova", "PD", "35121", "049"},
    {"Bari", "BA", "70121", "080"},
    {"Palermo", "PA", "90133", "091"},
    {"Catania", "CT", "95121", "095"},
    {"Bergamo", "BG", "24121", "035"},
    {"Brescia", "BS", "25121", "030"},
    {"Rimini", "RN", "47921", "0541"},
    {"Riccione", "RN", "47838", "0541"},
    {"Sant'Agata di Militello", "ME", "98076", "0941"},
};

constexpr const char* MaleNames[] = {
    "Marco",  "Luca",   "Giuseppe", "Giovanni", "Francesco", "Antonio", "Alessandro",
    "Andrea", "Matteo", "Lorenzo",  "Nicolò",   "Niccolò",   "Giosuè",  "Noè",
    "Mattia", "Davide", "Stefano",  "Paolo",    "Salvatore", "Roberto", "Gianluca"};
constexpr const char* FemaleNames[] = {
    "Maria",    "Anna",      "Giulia",       "Francesca", "Chiara",    "Sara",   "Laura",
    "Elena",    "Martina",   "Federica",     "Raffaella", "Noemi",     "Aurora", "Beatrice",
    "Lucrezia", "Benedetta", "Maria Grazia", "Anna Lisa", "Valentina", "Rosalba"};
constexpr const char* Surnames[] = {
    "Rossi",   "Russo",    "Ferrari",  "Esposito",     "Bianchi",    "Romano",     "Colombo",
    "Ricci",   "Marino",   "Greco",    "Bruno",        "Gallo",      "Conti",      "De Luca",
    "Mancini", "Costa",    "Giordano", "Rizzo",        "Lombardi",   "Moretti",    "D'Angelo",
    "Cantù",   "Colò",     "Mosè",     "Pellè",        "Fantò",      "Lorè",       "Santoro",
    "Caruso",  "Ferrara",  "Galli",    "Martinelli",   "Sanfilippo", "Dell'Acqua", "Fabbri",
    "Vitale",  "Barbieri", "Nicolò",   "Di Benedetto", "Lo Giudice"};
constexpr const char* Streets[] = {"Via Giuseppe Garibaldi",
                                   "Via Roma",
                                   "Corso Vittorio Emanuele II",
                                   "Piazza della Libertà",
                                   "Via dell'Università",
                                   "Via Niccolò Machiavelli",
                                   "Via Giosuè Carducci",
                                   "Viale dell'Indipendenza",
                                   "Via San Francesco d'Assisi",
                                   "Via Cesare Battisti",
                                   "Via Nazionale",
                                   "Piazza Duomo",
                                   "Via Tommaso d'Aquino",
                                   "Largo Santa Lucia",
                                   "Via Sant'Antonio da Padova"};
constexpr const char* Professions[] = {
    "Impiegato", "Insegnante", "Pensionato", "Studente",  "Commerciante", "Libero professionista",
    "Operaio",   "Casalinga",  "Infermiera", "Artigiano", "Ingegnere",    "Agricoltore"};
constexpr const char* Mail[] = {"gmail.com",  "libero.it",   "alice.it",
                                "hotmail.it", "virgilio.it", "tiscali.it"};
constexpr const char* ChartTitles[] = {"Prima visita",
                                       "Piano di cura conservativo",
                                       "Riabilitazione implantare arcata superiore",
                                       "Trattamento ortodontico",
                                       "Igiene e controllo annuale",
                                       "Cartella ortodonzia – fase 2",
                                       "Urgenza: dolore al 3.6",
                                       "Protesi mobile – rifacimento"};
constexpr const char* Anamnesis[] = {"Paziente ansioso, preferisce appuntamenti al mattino.",
                                     "Allergia alla penicillina.",
                                     "Anamnesi: ipertensione in terapia.",
                                     "Portatore di pacemaker: evitare il bisturi elettrico.",
                                     "Preventivo consegnato: € 1.250,00, accettato.",
                                     "Diabete di tipo 2, glicemia controllata.",
                                     "Fumatore, circa 10 sigarette al giorno.",
                                     "Bruxismo notturno: consigliato bite."};
constexpr const char* TreatmentNotes[] = {"Anestesia plessica", "Saldo € 80,00 in contanti",
                                          "Rifare tra 6 mesi", "Paziente non si è presentato",
                                          "Controllo radiografico fra un mese"};
constexpr const char* Entries[] = {"Acconto cure conservative",       "Saldo cure",
                                   "Pagamento con bancomat",          "Rata ortodonzia",
                                   "Acconto € 200,00 su preventivo",  "Addebito prestazioni",
                                   "Storno per errata registrazione", "Saldo fattura"};
constexpr const char* PaymentKinds[] = {"Contanti", "Bancomat", "Carta di credito", "Assegno",
                                        "Bonifico"};
constexpr const char* ImageKinds[] = {"Panoramica", "Endorale", "Fotografia", "Teleradiografia",
                                      "TAC Cone Beam"};
constexpr const char* ImageTitles[] = {
    "Ortopantomografia iniziale", "Rx endorale di controllo",        "Foto sorriso pre-trattamento",
    "Foto post-trattamento",      "Teleradiografia latero-laterale", "Rx dopo la cura canalare"};
constexpr const char* NoteTexts[] = {"Telefonato per spostare l'appuntamento.",
                                     "Ha saldato il conto di € 120,00.",
                                     "Richiede fattura intestata al coniuge.",
                                     "Ricordare il richiamo d'igiene a 6 mesi.",
                                     "Lamenta sensibilità al freddo sul 2.4.",
                                     "Disdetta per malattia, richiamare la settimana prossima.",
                                     "Portare l'ortopantomografia della visita precedente.",
                                     "Preferisce essere contattato sul cellulare dopo le 18."};
constexpr const char* NoteUsers[] = {"SEGRETERIA", "DR.ROSSI", "DR.SSA COLÒ", "ASO"};

// Wraps a built-in array in a span so SampleRandom::pick can choose one element. The reference it
// returns points into the static tables above.
template <class T, std::size_t N> const T& pick(SampleRandom& r, const T (&items)[N]) {
    return r.pick(std::span<const T>(items, N));
}

// Draws a single below() value and uses it to index the list, e.g. {5, 10, 15, 20} yields one of
// the four.
template <class T> T choose(SampleRandom& r, std::initializer_list<T> items) {
    return items.begin()[r.below(static_cast<int>(items.size()))];
}

// Both overloads produce Windows-1252 bytes through Windows1252::Encode. The char* overload first
// reads its argument as UTF-8, which suits literals such as "Forlì".
SampleValue text(const QString& s) {
    return Windows1252::Encode(s);
}
SampleValue text(const char* utf8) {
    return Windows1252::Encode(QString::fromUtf8(utf8));
}
SampleValue integer(std::int64_t v) {
    return v;
}
// The amount in cents is multiplied by 100 before Currency::fromRaw, so 1250 cents is passed in as
// 125000.
SampleValue euro(std::int64_t cents) {
    return Currency::fromRaw(cents * 100);
}
// An invalid QDate becomes a null value. A default-constructed Chart::closed is invalid, so a
// chart that is still open gets a null DATA_CHIUSURA.
SampleValue date(QDate d) {
    return d.isValid() ? SampleValue(d) : SampleValue();
}

// Adds between zero and the number of days from 1 January of fromYear to 31 December of toYear.
// The +1 lets that last day be drawn as well.
QDate randomDate(SampleRandom& r, int fromYear, int toYear) {
    QDate d(fromYear, 1, 1);
    return d.addDays(r.below(static_cast<int>(d.daysTo(QDate(toYear, 12, 31))) + 1));
}

// A plausible Italian tax code: consonants of the names, birth date and a
// town code; its check letter is not the official one.
QString taxCode(const QString& surname, const QString& name, QDate born, bool female,
                SampleRandom& r) {
    // Takes the consonants first, then the vowels, padded with X to three letters. Only A–Z count,
    // so an accented letter is dropped: "Noè" gives N, then O, then padding, which is "NOX". An
    // empty name, like the placeholder's, gives "XXX".
    auto letters = [](const QString& s) {
        QString consonants, vowels;
        for (QChar c : s.toUpper()) {
            if (c < QLatin1Char('A') || c > QLatin1Char('Z'))
                continue;
            (QStringLiteral("AEIOU").contains(c) ? vowels : consonants).append(c);
        }
        return (consonants + vowels + QStringLiteral("XXX")).left(3);
    };
    static const char Months[] = "ABCDEHLMPRST";
    // Women add 40 to the day of birth, so a woman born on the 5th gets "45".
    const int day = born.day() + (female ? 40 : 0);
    QString code = letters(surname) + letters(name) +
                   QStringLiteral("%1").arg(born.year() % 100, 2, 10, QLatin1Char('0')) +
                   QLatin1Char(Months[born.month() - 1]) +
                   QStringLiteral("%1").arg(day, 2, 10, QLatin1Char('0')) +
                   QLatin1Char(static_cast<char>('A' + r.below(26))) +
                   QStringLiteral("%1").arg(r.below(1000), 3, 10, QLatin1Char('0'));
    return code + QLatin1Char(static_cast<char>('A' + r.below(26)));
}

// NFD decomposition splits an accented letter into its base letter and a mark, and only a–z are
// kept. So "Nicolò" becomes "nicolo", "D'Angelo" becomes "dangelo" and "Maria Grazia" becomes
// "mariagrazia".
QString asciiForMail(const QString& s) {
    QString out;
    for (QChar c : s.normalized(QString::NormalizationForm_D).toLower()) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            out.append(c);
    }
    return out;
}

// Gives a two-digit tooth number from a tens digit of 1–4 and a units digit of 1–8, e.g. 36.
int toothNumber(SampleRandom& r) {
    return r.between(1, 4) * 10 + r.between(1, 8);
}

} // namespace

PatientFileGenerator::PatientFileGenerator(std::uint64_t seed) : random_(seed) {}

const SampleTable& PatientFileGenerator::table(SourceTable t) {
    // Indexed by the SourceTable value, so its entries must stay in the enum's order. Each list's
    // column positions are the row indices the make* methods fill.
    static const SampleTable Tables[SourceTableCount] = {
        {QStringLiteral("ANAGRAFICA"),
         {"CODICE_CLIENTE", "COGNOME", "NOME", "SESSO", "DATA_NASCITA", "LUOGO_NASCITA",
          "CODICE_FISCALE", "INDIRIZZO", "CAP", "CITTA", "PROVINCIA", "TELEFONO", "CELLULARE",
          "EMAIL", "PROFESSIONE", "MEDICO_CURANTE", "NOTE", "DATA_INSERIMENTO"}},
        {QStringLiteral("CARTELLE"),
         {"CODICE_CLIENTE", "NUMERO_CARTELLA", "DATA_APERTURA", "DATA_CHIUSURA", "DESCRIZIONE",
          "NOTE_CLINICHE", "MOD_SCONTO", "SCONTO", "PREVENTIVO", "ID_DOTTORE"}},
        {QStringLiteral("CLINICA"),
         {"AUTOID", "CODICE_CLIENTE", "NUMERO_CARTELLA", "DATA", "DENTE", "FACCE", "TERAPIA",
          "ID_COD", "DESCRIZIONE", "PREZZO", "FATTO", "ID_DOTTORE", "NOTE"}},
        {QStringLiteral("CONTAB"),
         {"AUTOID", "CODICE_CLIENTE", "NUMERO_CARTELLA", "DATA", "TIPO", "DESCRIZIONE", "IMPORTO",
          "PAGATO", "MODALITA", "NUMERO_FATTURA"}},
        {QStringLiteral("IMMAGINI"),
         {"AUTOID", "CODICE_CLIENTE", "NUMERO_CARTELLA", "DATA", "\"Descrizione\"", "FILE_NAME",
          "TIPO", "DENTE", "MINIATURA"}},
        {QStringLiteral("NOTE"), {"ID_NOTE", "CODICE_CLIENTE", "DATA", "TESTO", "UTENTE"}},
    };
    return Tables[static_cast<int>(t)];
}

// Row i carries code i + 1, except at index 4, where it is 0. At the DeletedPatient positions the
// code is negated, e.g. index 11 gives -12 and index 511 gives -512.
PatientRows PatientFileGenerator::next() {
    const int i = index_++;
    int code = i + 1;
    if (i == PlaceholderIndex)
        code = 0;
    else if (planted(i, DeletedPatient))
        code = -code;

    PatientRows rows;
    // Every value comes from one shared random stream, so this order of calls, and the order of
    // draws inside each method, fixes the output for a seed. Adding or reordering a draw changes
    // every later patient.
    rows[SourceTable::Anagrafica].push_back(makePatient(code));
    const std::vector<Chart> charts = makeCharts(code, rows);
    for (const Chart& chart : charts) {
        makeTreatments(code, chart, rows);
        makeAccounts(code, chart, rows);
        makeImages(code, chart, rows);
    }
    makeNotes(code, charts, rows);
    return rows;
}

SampleRow PatientFileGenerator::makePatient(int code) {
    SampleRandom& r = random_;
    // next() has already advanced index_, so the current patient's index is one less.
    const int i = index_ - 1;
    female_ = r.percent(52);
    QString name = QString::fromUtf8(female_ ? pick(r, FemaleNames) : pick(r, MaleNames));
    QString surname = QString::fromUtf8(pick(r, Surnames));
    // The placeholder still makes its name and surname draws before they are overwritten, which
    // keeps the draws that follow unchanged.
    if (code == 0) {
        surname = QStringLiteral("PAZIENTE GENERICO");
        name.clear();
    }
    if (planted(i, LongSurname))
        surname = QStringLiteral("Della Rovere di Montefeltro Bentivoglio-") + surname;
    const City& city = pick(r, Cities);
    const City& birthplace = r.percent(70) ? city : pick(r, Cities);
    // The tax code below uses this date even when DATA_NASCITA is left null. It also uses the
    // surname even when the NoSurname row leaves COGNOME null.
    const QDate born = randomDate(r, 1935, 2018);
    const QString street = QString::fromUtf8(pick(r, Streets)) +
                           QStringLiteral(", %1").arg(r.between(1, 180)) +
                           (r.percent(10) ? QStringLiteral("/B") : QString());

    SampleRow row(table(SourceTable::Anagrafica).columns.size());
    row[0] = integer(code);
    if (!planted(i, NoSurname))
        row[1] = text(surname);
    row[2] = text(name);
    row[3] = text(female_ ? "F" : "M");
    row[4] = r.percent(95) ? date(born) : SampleValue();
    row[5] = text(QString::fromUtf8(birthplace.name));
    row[6] = r.percent(85) ? text(taxCode(surname, name, born, female_, r)) : SampleValue();
    row[7] = text(street);
    row[8] = text(city.cap);
    row[9] = text(city.name);
    row[10] = text(city.province);
    row[11] = r.percent(60) ? text(QStringLiteral("%1 %2")
                                       .arg(QString::fromLatin1(city.area))
                                       .arg(r.between(100000, 9999999)))
                            : SampleValue();
    row[12] =
        r.percent(80)
            ? text(QStringLiteral("3%1 %2").arg(r.between(20, 93)).arg(r.between(1000000, 9999999)))
            : SampleValue();
    // A roll below 55 gives an address built from the names; the placeholder has no address, so
    // its low rolls fall through to the empty case. Rolls from 55 to 61 give an empty string, and
    // 62 and above give null.
    const int mail = r.below(100);
    if (mail < 55 && code != 0)
        row[13] = text(asciiForMail(name) + QLatin1Char('.') + asciiForMail(surname) +
                       QLatin1Char('@') + QLatin1String(pick(r, Mail)));
    else if (mail < 62)
        row[13] = text(QString()); // left empty rather than null by the source's form
    row[14] = r.percent(50) ? text(pick(r, Professions)) : SampleValue();
    row[15] = r.percent(30) ? text(QStringLiteral("Dott. ") + QString::fromUtf8(pick(r, Surnames)))
                            : SampleValue();
    row[16] = r.percent(15) ? text(pick(r, Anamnesis)) : SampleValue();
    // The time of entry is drawn between 08:00:00 and 19:59:59 and is stored as UTC.
    row[17] = QDateTime(randomDate(r, 2003, 2023),
                        QTime(r.between(8, 19), r.below(60), r.below(60)), Qt::UTC);
    return row;
}

std::vector<PatientFileGenerator::Chart> PatientFileGenerator::makeCharts(int code,
                                                                          PatientRows& rows) {
    SampleRandom& r = random_;
    const int i = index_ - 1;
    // Rolls 0–2 give no chart, 3–57 one, 58–87 two and 88–99 three. Patients at positions 13 to 41
    // of each block are lifted to one chart, because their planted rows need a chart to sit in. At
    // NotesNoChart the count is forced to 0.
    const int roll = r.below(100);
    int count = roll < 3 ? 0 : roll < 58 ? 1 : roll < 88 ? 2 : 3;
    if (planted(i, NotesNoChart))
        count = 0;
    else if (count == 0)
        count = i % Period >= SharedChart && i % Period <= LongImagePath ? 1 : 0;

    std::vector<Chart> charts;
    // Each later chart opens 200–1400 days after the one before. Every chart but the last is
    // closed 1–60 days before the next one opens, and the last stays open.
    QDate opened = randomDate(r, 2005, 2018);
    for (int c = 0; c < count; ++c) {
        Chart chart{nextChart_++, opened, {}};
        opened = opened.addDays(r.between(200, 1400));
        if (c + 1 < count)
            chart.closed = opened.addDays(-r.between(1, 60));
        charts.push_back(chart);
    }
    // Treatments land in these charts; the planted extras below get none.
    for (std::size_t c = 0; c < charts.size(); ++c) {
        const Chart& chart = charts[c];
        SampleRow row(table(SourceTable::Cartelle).columns.size());
        row[0] = integer(code);
        row[1] = integer(chart.numero);
        // Only the patient's first chart loses its opening date, so each planted patient has one
        // undated chart.
        row[2] = (c == 0 && planted(i, UndatedChart)) ? SampleValue() : date(chart.opened);
        row[3] = date(chart.closed);
        row[4] = r.percent(90) ? text(pick(r, ChartTitles)) : SampleValue();
        // A roll below 40 leaves the diary null, 40–49 makes it empty, and 50 or more joins two
        // anamnesis lines with CRLF.
        const int diary = r.below(100);
        if (diary >= 40 && diary < 50)
            row[5] = text(QString());
        else if (diary >= 50) // below 40: no diary yet
            row[5] = text(QString::fromUtf8(pick(r, Anamnesis)) + QStringLiteral("\r\n") +
                          QString::fromUtf8(pick(r, Anamnesis)));
        // This roll is drawn even for the planted 'S', so the later draws keep their sequence.
        // Rolls below 60 give "0", 60–69 give "1" with a discount of 5, 10, 15 or 20, and 70 or
        // more leave MOD_SCONTO null.
        const int discount = r.below(100);
        if (c == 0 && planted(i, LetterDiscount))
            row[6] = text("S");
        else if (discount < 60)
            row[6] = text("0");
        else if (discount < 70)
            row[6] = text("1");
        if (discount >= 60 && discount < 70)
            row[7] = Currency::fromUnits(choose(r, {5, 10, 15, 20}));
        row[8] = r.percent(50) ? euro(r.between(5000, 800000)) : SampleValue();
        row[9] = integer(r.between(1, 4));
        rows[SourceTable::Cartelle].push_back(std::move(row));
    }
    // lastFirstChart_ still holds the first chart of the most recent earlier patient that had
    // charts. The duplicate therefore points at another patient's number, and it is skipped when
    // no earlier patient had a chart.
    if (planted(i, SharedChart) && lastFirstChart_ > 0) {
        // Chart numbering restarted once in the source: unique per patient
        // only, while the target wants it unique in the whole file.
        SampleRow row(table(SourceTable::Cartelle).columns.size());
        row[0] = integer(code);
        row[1] = integer(lastFirstChart_);
        row[2] = date(randomDate(r, 2000, 2004));
        row[4] = text("Cartella storica (archivio cartaceo)");
        row[6] = text("0");
        rows[SourceTable::Cartelle].push_back(std::move(row));
    }
    if (!charts.empty())
        lastFirstChart_ = charts.front().numero;
    return charts;
}

void PatientFileGenerator::makeTreatments(int code, const Chart& chart, PatientRows& rows) {
    SampleRandom& r = random_;
    const int i = index_ - 1;
    const std::span<const Treatment> catalogue = treatmentCatalogue();
    // Stays true until this patient has a treatment row. The forced row and the planted value
    // therefore land in the earliest chart that gets any treatment.
    const bool firstChart = rows[SourceTable::Clinica].empty();
    int count = r.between(0, 8);
    if (firstChart && (planted(i, OrphanTreatment) || planted(i, LongTreatment)))
        count = std::max(count, 1);
    for (int t = 0; t < count; ++t) {
        const int pos = r.below(static_cast<int>(catalogue.size()));
        const Treatment& treatment = catalogue[static_cast<std::size_t>(pos)];
        SampleRow row(table(SourceTable::Clinica).columns.size());
        row[0] = integer(nextClinica_++);
        if (!(firstChart && t == 0 && planted(i, OrphanTreatment)))
            row[1] = integer(code);
        row[2] = integer(chart.numero);
        row[3] = date(chart.opened.addDays(r.between(0, 180)));
        if (treatment.perTooth)
            row[4] = integer(toothNumber(r));
        if (QByteArray(treatment.terapia) == "CONS")
            row[5] = text(choose<const char*>(r, {"O", "MO", "DO", "MOD", "V"}));
        row[6] = text(treatment.terapia);
        // ID_COD is the 1-based position of the entry in the catalogue.
        row[7] = integer(pos + 1);
        QString description = QString::fromUtf8(treatment.descrizione);
        if (firstChart && t == 0 && planted(i, LongTreatment))
            description += QStringLiteral(" eseguita in due sedute con anestesia locale e diga");
        row[8] = text(description);
        // The list price is moved in steps of €5, up to €10 either way. A price of 60 gives 6000
        // cents plus or minus up to 1000, so between €50 and €70.
        row[9] = r.percent(97) ? euro(treatment.priceEuro * 100 + r.between(-2, 2) * 500)
                               : SampleValue();
        // FATTO is "1" for rolls 0–49, "0" for 50–74, "2" for 75–89, empty for 90–94 and null for
        // 95–99.
        const int done = r.below(100);
        if (done < 50)
            row[10] = text("1");
        else if (done < 75)
            row[10] = text("0");
        else if (done < 90)
            row[10] = text("2"); // "in progress" in the source; the import maps it to "0"
        else if (done < 95)
            row[10] = text(QString());
        row[11] = integer(r.between(1, 4));
        if (r.percent(12))
            row[12] = text(pick(r, TreatmentNotes));
        rows[SourceTable::Clinica].push_back(std::move(row));
    }
}

void PatientFileGenerator::makeAccounts(int code, const Chart& chart, PatientRows& rows) {
    SampleRandom& r = random_;
    const int i = index_ - 1;
    // Works like the treatment check above: true until this patient has an entry row.
    const bool firstChart = rows[SourceTable::Contab].empty();
    int count = r.between(0, 4);
    if (firstChart && (planted(i, OrphanEntry) || planted(i, LongEntry)))
        count = std::max(count, 1);
    for (int e = 0; e < count; ++e) {
        SampleRow row(table(SourceTable::Contab).columns.size());
        row[0] = integer(nextContab_++);
        if (!(firstChart && e == 0 && planted(i, OrphanEntry)))
            row[1] = integer(code);
        row[2] = integer(chart.numero);
        const QDate day = chart.opened.addDays(r.between(0, 365));
        row[3] = date(day);
        // TIPO is 1 for rolls 0–49, 2 for 50–84, 3 for 85–89 and null above that.
        const int kind = r.below(100);
        if (kind < 50)
            row[4] = integer(1); // payment received: always paid in the target
        else if (kind < 85)
            row[4] = integer(2);
        else if (kind < 90)
            row[4] = integer(3);
        QString description = QString::fromUtf8(pick(r, Entries));
        if (firstChart && e == 0 && planted(i, LongEntry))
            description +=
                QStringLiteral(" – rateizzazione concordata in sei mesi, vedi contratto");
        row[5] = text(description);
        // The amount is whole euros from 20 to 1500 plus 0, 50 or 99 cents. The 0 is listed twice,
        // so it comes up half the time; e.g. 125 euros and 50 cents gives 12550.
        row[6] = euro(r.between(20, 1500) * 100 + choose(r, {0, 0, 50, 99}));
        const int paid = r.below(100);
        // PAGATO is "0" for rolls below 45, "1" for 45–89 and null for the rest.
        row[7] = paid < 45 ? text("0") : paid < 90 ? text("1") : SampleValue();
        row[8] = r.percent(80) ? text(pick(r, PaymentKinds)) : SampleValue();
        if (r.percent(40))
            row[9] = text(QStringLiteral("%1/%2").arg(r.between(1, 999)).arg(day.year()));
        rows[SourceTable::Contab].push_back(std::move(row));
    }
}

void PatientFileGenerator::makeImages(int code, const Chart& chart, PatientRows& rows) {
    SampleRandom& r = random_;
    const int i = index_ - 1;
    const bool firstChart = rows[SourceTable::Immagini].empty();
    // The range runs from -1 to 2. A -1 runs no iterations, just like 0, so about half of the
    // charts get no image.
    int count = r.between(0, 3) - 1;
    if (firstChart && planted(i, LongImagePath))
        count = std::max(count, 1);
    for (int m = 0; m < count; ++m) {
        const QDate day = chart.opened.addDays(r.between(0, 200));
        const QString kind = QString::fromUtf8(pick(r, ImageKinds));
        SampleRow row(table(SourceTable::Immagini).columns.size());
        row[0] = integer(nextImage_++);
        row[1] = integer(code);
        // The source's own chart link is unreliable; the import looks it up.
        row[2] = r.percent(85) ? integer(chart.numero) : SampleValue();
        row[3] = date(day);
        // Rolls below 75 give a title, 75–84 an empty one and 85 or more null.
        const int title = r.below(100);
        if (title < 75)
            row[4] = text(pick(r, ImageTitles));
        else if (title < 85)
            row[4] = text(QString());
        // The absolute value is used so a deleted patient's folder matches the live code, e.g.
        // code -12 gives folder 000012.
        QString folder = QStringLiteral("C:\\Kardelo\\Immagini\\%1\\")
                             .arg(std::abs(code), 6, 10, QLatin1Char('0'));
        if (firstChart && m == 0 && planted(i, LongImagePath))
            folder += QStringLiteral("Archivio storico acquisizioni\\Scansioni pellicole "
                                     "radiografiche\\Studio precedente dott. Colò\\");
        // The file name is the image kind in lower case with underscores, plus the date, e.g.
        // "tac_cone_beam_20110305.jpg".
        row[5] = text(folder + kind.toLower().replace(QLatin1Char(' '), QLatin1Char('_')) +
                      day.toString(QStringLiteral("_yyyyMMdd")) + QStringLiteral(".jpg"));
        row[6] = text(kind);
        if (kind == QLatin1String("Endorale"))
            row[7] = integer(toothNumber(r));
        if (r.percent(20)) {
            // A tiny stand-in for the thumbnail the source keeps in the row.
            QByteArray jpeg("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", 11);
            // The row's binary value is this many random bytes, between fixed leading and trailing
            // bytes.
            const int size = r.between(64, 512);
            for (int b = 0; b < size; ++b)
                jpeg.append(static_cast<char>(r.below(256)));
            jpeg.append("\xFF\xD9", 2);
            row[8] = Binary{jpeg};
        }
        rows[SourceTable::Immagini].push_back(std::move(row));
    }
}

void PatientFileGenerator::makeNotes(int code, const std::vector<Chart>& charts,
                                     PatientRows& rows) {
    SampleRandom& r = random_;
    const int i = index_ - 1;
    // Only the NotesNoChart patient gets notes without a chart. Its notes are dated from 1 January
    // 2015, while other patients' notes are dated from their first chart's opening.
    int count = r.percent(40) ? 0 : r.between(1, 4);
    if (planted(i, NotesNoChart))
        count = 2;
    else if (charts.empty())
        count = 0;
    const QDate from = charts.empty() ? QDate(2015, 1, 1) : charts.front().opened;
    for (int n = 0; n < count; ++n) {
        SampleRow row(table(SourceTable::Note).columns.size());
        row[0] = integer(nextNote_++);
        row[1] = integer(code);
        const int when = r.below(100);
        // The day is drawn even when DATA ends up null, which keeps the random sequence the same.
        // Rolls below 30 give midnight, 30–84 a time of day, and 85 or more null.
        const QDate day = from.addDays(r.between(0, 2000));
        if (when < 30)
            row[2] = QDateTime(day, QTime(0, 0), Qt::UTC);
        else if (when < 85)
            row[2] = QDateTime(day, QTime(r.between(8, 19), r.below(60), r.below(60)), Qt::UTC);
        // TESTO is a text for rolls below 92, empty for 92–96 and null for 97–99.
        const int what = r.below(100);
        if (what < 92)
            row[3] = text(pick(r, NoteTexts));
        else if (what < 97)
            row[3] = text(QString());
        row[4] = r.percent(70) ? text(pick(r, NoteUsers)) : SampleValue();
        rows[SourceTable::Note].push_back(std::move(row));
    }
}

} // namespace sample
