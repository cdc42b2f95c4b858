#pragma once
#include <QByteArray>
#include <QString>
#include <array>

namespace calvetra {

// One card: 32 length-prefixed Windows-1252 texts packed into 3224 bytes.
struct TSchedaMoneta {
    static constexpr int Dimensione = 3224;

    QString Descrizione;
    QString Codice;
    QString Nazione;
    QString Anno;
    QString Zecca;
    QString Periodo;
    QString Tiratura;
    QString Tipologia;
    QString Materiale;
    QString Quotazione;
    QString Raffigurazione;
    QString Disegnatore;
    QString Catalogo;
    QString Luogo;
    QString Colori;
    QString Contorno;
    QString Possessore;
    QString Dritto;
    QString Verso;
    QString Rarita;
    QString Condizioni;
    QString Peso;
    QString Diametro;
    QString Spessore;
    QString Note;
    QString Mancolista;
    QString File01;
    QString File02;
    QString File03;
    QString Desc01;
    QString Desc02;
    QString Desc03;

    // The record's bytes: each value trimmed, coded in Windows-1252 (a
    // character the code page lacks becomes "?") and cut to its width.
    QByteArray codifica() const;

    // A card from exactly Dimensione bytes. A length byte larger than its
    // field's width reads as the full width, never past the field.
    static TSchedaMoneta decodifica(QByteArrayView record);

    bool operator==(const TSchedaMoneta &) const = default;
};

struct CampoScheda {
    const char *nome;
    int larghezza; // characters, one byte each
    int offset;    // of the length byte within the record
    QString TSchedaMoneta::*valore;
};

// The 32 fields in record order.
const std::array<CampoScheda, 32> &campiScheda();

// The want-list flag's two values.
QString mancolistaSi();
QString mancolistaNo();

// A value as a field of this width stores it: trimmed, then cut to the width.
QString valorePerCampo(const QString &value, int larghezza);

}
