#pragma once

// The find-schedule dialog: a schedule by line, departure time and direction, under an extra
// condition of the calling code over View_Horario's columns.

#include "uLocalizarDlg.h"
#include "uRegistros.h"

class TFLocalizarHorarioDlg : public TFLocalizarDlg {
    Q_OBJECT
public:
    explicit TFLocalizarHorarioDlg(QWidget* AOwner = nullptr);

    // The extra condition (empty: none).
    QString Filtro;
    // The chosen row into the record's fields of this dialog.
    void Preencher(THorario& Dados) const;

protected:
    void Localizar() override;
};

// True with the record filled when the user chose a schedule; the record's line code fills the
// line field.
bool LocalizarHorario(THorario& Dados, const QString& Filtro);
