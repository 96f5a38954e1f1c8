#pragma once

// The find-trip dialog: a trip by line, schedule time, direction, trip time and a period of at
// most 30 days, under an extra condition of the calling code over View_Viagem's columns.

#include "uLocalizarDlg.h"
#include "uRegistros.h"

class TFLocalizarViagemDlg : public TFLocalizarDlg {
    Q_OBJECT
public:
    explicit TFLocalizarViagemDlg(QWidget* AOwner = nullptr);

    TKyEdit* edtViagem_HoraSaida = nullptr;
    TKyEdit* edtViagem_DataInicial = nullptr;
    TKyEdit* edtViagem_DataFinal = nullptr;

    QString Filtro;
    // Leaving the initial date pulls the final one up to it.
    void edtViagem_DataInicialExit();
    // The chosen row into the record; without the description and the intermediate flag when
    // Completo is false.
    void Preencher(TViagem& Dados, bool Completo) const;

protected:
    void Localizar() override;
};

// True with the record filled when the user chose a trip; the dialog starts from the record's
// line, direction and (when set) departure date.
bool LocalizarViagem(TViagem& Dados, const QString& Filtro);
// The trips of a line and direction on a date.
bool LocalizarViagemPorLinha(TViagem& Dados, const QString& Linha_Codigo, const QString& Sentido, TDateTime Data);
