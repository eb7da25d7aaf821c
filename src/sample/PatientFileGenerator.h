// SPDX-License-Identifier: Apache-2.0

#pragma once

#include "sample/SampleRandom.h"
#include "sample/SampleRow.h"

#include <array>
#include <cstdint>

namespace sample {

// The tables of the source patient file, in the order rows are written.
enum class SourceTable { Anagrafica, Cartelle, Clinica, Contab, Immagini, Note };
constexpr int SourceTableCount = 6;

// The rows of one patient, table by table.
struct PatientRows {
    std::array<std::vector<SampleRow>, SourceTableCount> tables;
    std::vector<SampleRow>& operator[](SourceTable t) { return tables[static_cast<int>(t)]; }
    const std::vector<SampleRow>& operator[](SourceTable t) const {
        return tables[static_cast<int>(t)];
    }
};

// Makes a source practice's patient file, one patient at a time, from a seed:
// the same seed gives the same rows, and the first n patients do not depend
// on how many follow. Beside ordinary rows it plants, at fixed patient
// positions (see the .cpp), rows the target refuses and patients whose code
// is 0 or negative (the source's placeholder and deleted patients).
class PatientFileGenerator {
public:
    explicit PatientFileGenerator(std::uint64_t seed);

    static const SampleTable& table(SourceTable t);

    PatientRows next();

private:
    struct Chart {
        int numero;
        QDate opened;
        QDate closed;
    };

    SampleRow makePatient(int code);
    std::vector<Chart> makeCharts(int code, PatientRows& rows);
    void makeTreatments(int code, const Chart& chart, PatientRows& rows);
    void makeAccounts(int code, const Chart& chart, PatientRows& rows);
    void makeImages(int code, const Chart& chart, PatientRows& rows);
    void makeNotes(int code, const std::vector<Chart>& charts, PatientRows& rows);

    SampleRandom random_;
    int index_ = 0;
    int nextChart_ = 1;
    int lastFirstChart_ = 0;
    int nextClinica_ = 1;
    int nextContab_ = 1;
    int nextImage_ = 1;
    int nextNote_ = 1;
    bool female_ = false;
};

} // namespace sample
