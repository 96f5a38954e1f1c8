#pragma once

// Payment plans: how a negotiation is paid (instalments with their terms in days and shares of the
// total, a discount or surcharge, the document type). Saving a plan whose number of instalments
// changed writes the even split of its instalments with it, in the plan's own transaction; the user
// then adjusts terms and shares in a working copy saved as a whole, whose shares must total exactly
// 100%. The screen opens empty; Localizar finds a plan.

#include "uBaseAssDBMap.h"

class TKyClientDataSet;
class TKyDBGrid;

class TFCadPlanoPagto : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFCadPlanoPagto(QWidget* AOwner = nullptr);

    void Preparar() override;

    WizardPage* pagParcelas = nullptr;
    TKyZDataSet* dsParcela = nullptr;
    TKyClientDataSet* cdsParcela = nullptr;
    TKyDataSource* dtsParcela = nullptr;
    TKywwDBNavigator* navParcela = nullptr;
    TKywwNavButton* navParcelaSalvar = nullptr;
    TKywwNavButton* navParcelaCancelar = nullptr;
    TKywwNavButton* navParcelaAtualizar = nullptr;
    TKyDBGrid* grdParcela = nullptr;

    // The copy holds edits not yet written.
    bool ParcelaAlterada() const { return FParcelaAlterada; }
    // Closes and reopens the instalments, which rebuilds the copy.
    void RecarregarParcelas();
    // Writes the copy's terms and shares, all or none; the shares must total 100.00.
    void SalvarParcelas();
    // With unsaved edits, "Deseja salvar as alterações?": Yes saves, No drops them.
    void VerificarSalvarParcelas();
    void AtualizarBotoesParcela();

    void navParcelaCancelarClick();
    void navParcelaAtualizarClick();
    void navMestreLocalizarClick();
    void edtTipoDocto_IdButtonClick();

    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    void FormCloseQuery(bool& CanClose) override;

protected:
    void FormCreate() override;

private:
    void nParcelasSetText(Field& Campo, const QString& Texto);
    void dsMestreBeforePost();
    void dsMestreAfterUpdate(TUpdateKind Kind);
    void dsMestreAfterPost();
    void dsParcelaAfterOpen();
    void cdsParcelaBeforePost();
    int planoAtual() const;

    bool FParcelaAlterada = false;
    // The copy is being filled: its inserts and posts are the form's, not the user's.
    bool FCarregando = false;
    // The instalments are re-read after a failed save: the copy keeps the user's edits.
    bool FManterCopia = false;
    // The post under way regenerated the instalments.
    bool FParcelasGeradas = false;
};

TFCadPlanoPagto* ExibirCadPlanoPagto();
