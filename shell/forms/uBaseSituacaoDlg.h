#pragma once

// The small dialog of a new situation and its note, laid out alike wherever a record's situations
// are appended (terminals, passes, sections): a list of the situations and a one-line required
// note. A dialog builds it with MontarSituacao, its own rows below the note, and, on OK (its
// FormCloseQuery), refuses an empty choice with VerificarSituacao before its own checks and its
// write; a refusal keeps it open with what was typed.

#include "uBaseDlg.h"

#include <vector>

class TKyComboBox;
class TKyEdit;
struct TKyLayoutRow;

class TFBaseSituacaoDlg : public TFBaseDlg {
    Q_OBJECT
public:
    explicit TFBaseSituacaoDlg(QWidget* AOwner = nullptr);

    TKyComboBox* cbxSituacao = nullptr;
    // The note, named NomeNota.
    TKyEdit* edtNota = nullptr;

protected:
    void MontarSituacao(const QStringList& Situacoes, const char* NomeNota, const char* RotuloNota, int TamanhoNota);
    void MontarSituacao(const QStringList& Situacoes, const char* NomeNota, const char* RotuloNota, int TamanhoNota,
                        const std::vector<TKyLayoutRow>& Linhas);
    // "O campo 'Situação' não pode ficar em branco." when none is chosen, with the focus on the list.
    void VerificarSituacao();
};
