#pragma once

// A new situation of a trip, or of several trips from the console: "Normal", "Bloqueada" for
// sale through a channel, "Cancelada" behind the password, or "Concluída" at a stop. The dialog
// only checks and hands back what was chosen; closing hides it and its creator frees it.

#include "uBaseSituacaoDlg.h"
#include "uRegistros.h"

#include <QEvent>

class TFCadViagem;
class TKyComboBox;
class TKyComboEdit;
class TKyEdit;

class TFViagemSituacaoDlg : public TFBaseSituacaoDlg {
    Q_OBJECT
public:
    explicit TFViagemSituacaoDlg(QWidget* AOwner = nullptr);

    // The trip, or 0 for several.
    int Viagem_Id = 0;
    // The section chosen for "Concluída", 0 for none.
    int Seccionamento_Id = 0;
    // The password was typed again in the dialog.
    bool DigitouSenha = false;

    TKyEdit* edtObs = nullptr;
    TKyComboEdit* edtSecc_Codigo = nullptr;
    TKyEdit* edtSecc_Nome = nullptr;
    TKyComboBox* cbxTipo = nullptr;

    void AtualizarControles();
    void FormShow() override;
    void FormCloseQuery(bool& CanClose) override;

protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    bool SecaoEditavel() const;
};

// Asks the registry's current trip for a new situation until one is written or the user cancels;
// true when one was added.
bool AdicionarSituacaoViagem(TFCadViagem* Form);

// The dialog once over a trip (0: several trips, for the console); on OK fills the record.
bool ExecutarViagemSituacao(int Viagem_Id, TViagemSituacao& Situacao);
