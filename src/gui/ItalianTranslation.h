#pragma once

class QCoreApplication;
class QTranslator;

// Qt's own texts (the buttons of message boxes, the file dialogs) in Italian,
// and Italian numbers. The translator is installed and owned by the
// application; null when Qt's Italian translation is not installed, and the
// texts then stay in English.
QTranslator* LoadItalianTranslation(QCoreApplication& app);
