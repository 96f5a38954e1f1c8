#pragma once

// The fares by coefficient of the granting authorities: each fare validity (authority, starting
// date, minimum fare, temporary coefficients) and its coefficients, one value a kilometre per
// vehicle type and floor type of the authority, typed, searched or generated from another
// validity; and the copy of the fare add-ons between two validities of one authority. Every
// change of a validity or a coefficient is confirmed first, as it changes the fares sold.

#include "uBaseAssDBMap.h"

class QAction;
class TKyDBComboEdit;
class TKyDBGrid;

class TFCadVigenciaTarifa : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFCadVigenciaTarifa(QWidget* AOwner = nullptr);

    void Preparar() override;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

    // The warning with Yes and No (No the default) that the change alters the fares sold; any
    // answer but Yes ends the operation silently.
    void ConfirmarAlteracaoTarifa();
    // Refuses a change of the authority of a validity that has coefficients.
    void VerificarAlteracaoPoderConcedente();
    // "Gerar" only while the validity has no coefficient.
    void AtualizarBotaoGerar();
    // Asks the source and the destination validity, the confirmation and the password, then
    // copies the add-ons behind a progress window with Cancel.
    void CopiarAdicionaisTarifa();
    // The current validity's authority (0 when none).
    int PoderConcedente_Id() const;

    TKyDBComboEdit* edtPoderConcedente_Id = nullptr;
    QAction* mniCopiarAdicionalTarifa = nullptr;
    WizardPage* pagCoeficiente = nullptr;
    TKyZDataSet* dsCoeficiente = nullptr;
    TKyDataSource* dtsCoeficiente = nullptr;
    TKywwDBNavigator* navCoeficiente = nullptr;
    TKywwNavButton* navCoeficienteGerar = nullptr;
    TKyDBGrid* grdCoeficiente = nullptr;
    // The coefficient page was entered and no coefficient was inserted or edited since the
    // confirmation: the next insert or edit asks it.
    bool FPedirConfirmacao = false;

protected:
    void FormCreate() override;

private:
    void navMestreLocalizarClick();
    void edtPoderConcedente_IdButtonClick();
    void grdCoeficienteEditButtonClick();
    // The typed vehicle or floor type resolved to the authority's row of it.
    void TipoPoderConcedenteSetText(Field& Campo, const QString& Texto, bool Veiculo);
    void pedirConfirmacaoUmaVez();
};

TFCadVigenciaTarifa* ExibirCadVigenciaTarifa();
