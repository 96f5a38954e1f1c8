#pragma once

// The discounts authorized for one client between two agencies. A discount is typed while
// pending and frozen by "Confirmar" (the wizard's button or F9 in the menu): a confirmed one can
// no longer be changed or deleted.

#include "uBaseAssDB.h"

class QAction;
class TKyDBComboEdit;

class TFCadEncomendaDescontoAutorizado : public TFBaseAssDB {
    Q_OBJECT
public:
    explicit TFCadEncomendaDescontoAutorizado(QWidget* AOwner = nullptr);

    void Preparar() override;
    // "Registro já confirmado." for the current record once confirmed.
    void VerificarAlterar() override;

    TKyDBComboEdit* edtPessoa_Id_Cliente = nullptr;
    TKyDBComboEdit* edtSeccionamentoInicial_Codigo = nullptr;
    TKyDBComboEdit* edtSeccionamentoFinal_Codigo = nullptr;
    QAction* Confirmar1 = nullptr;

    // The person typed by id fills the client's usual name, document and phone.
    void ClienteSetText(Field& Campo, const QString& Texto);
    void Confirmar1Click();
    void dsMestreOnFinishButton();
    void navMestreLocalizarClick();
    void edtPessoa_Id_ClienteButtonClick();
    void edtSeccionamentoButtonClick(bool Inicial);

protected:
    void FormCreate() override;

private:
    // The confirmation of both commands; Gravar posts a record in edit first and shows its id.
    void Confirmar(bool Gravar);
    // The wizard's "Confirmar" is offered while the current record is not confirmed.
    void AtualizarConfirmar();
    bool AtualConfirmado() const;
};

TFCadEncomendaDescontoAutorizado* ExibirCadEncomendaDescontoAutorizado();
