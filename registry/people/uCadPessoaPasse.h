#pragma once

// The pass registry: a pass an institution grants to a beneficiary, with the states, stretches
// and vehicle categories it is valid for, its companions, validity periods and situation
// history. A pass is edited while pending; "Confirmar" freezes it after the password is typed
// again, "Voltar pendente" reopens it, and a confirmed pass only changes its situation.

#include "KyEventos.h"
#include "uBaseAssDBMap.h"

class QAction;
class TKyDBCheckBox;
class TKyDBComboBox;
class TKyDBEdit;
class TKyDBGrid;
class TKywwNavButton;

class TFCadPessoaPasse : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFCadPessoaPasse(QWidget* AOwner = nullptr);

    void Preparar() override;
    // The base rule, then the companions' page stays disabled, the kind follows its right and
    // "Obrigatório acompanhante" shows only for the kind "Deficiente".
    void HabilitarPaginas() override;

    // Refuses a change of the current pass: none ("Nenhum registro encontrado.") or confirmed
    // ("Este registro já foi confirmado."), as the database holds it now.
    void AntesDeAlterar();
    // Appends the situation to the current pass (the situation dialog's OK): a confirmed pass
    // whose current situation is neither this one nor "Cancelado".
    void IncluirSituacao(const QString& Situacao, const QString& Obs);

    void mniConfirmarClick();
    void mniVoltarPendenteClick();
    // Adds every state of a country the user picks that the pass does not list yet.
    void navUFTodosClick();
    void navVigenciaCancelarClick();
    void navSituacaoNovaClick();

    WizardPage* pagUF = nullptr;
    WizardPage* pagTrecho = nullptr;
    WizardPage* pagAcompanhante = nullptr;
    WizardPage* pagCategoria = nullptr;
    WizardPage* pagVigencia = nullptr;
    WizardPage* pagSituacao = nullptr;

    TKyZDataSet* dsUF = nullptr;
    TKyDataSource* dtsUF = nullptr;
    TKyZDataSet* dsTrecho = nullptr;
    TKyDataSource* dtsTrecho = nullptr;
    TKyZDataSet* dsAcompanhante = nullptr;
    TKyDataSource* dtsAcompanhante = nullptr;
    TKyZDataSet* dsCategoria = nullptr;
    TKyDataSource* dtsCategoria = nullptr;
    TKyZDataSet* dsVigencia = nullptr;
    TKyDataSource* dtsVigencia = nullptr;
    TKyZDataSet* dsSituacao = nullptr;
    TKyDataSource* dtsSituacao = nullptr;

    TKyDBEdit* edtNumero = nullptr;
    TKyDBComboBox* cbxTipo = nullptr;
    TKyDBComboBox* cbxNecessidadeDeAuxilioNoEmbarque = nullptr;
    TKyDBComboBox* cbxTipoDeAuxilioNoEmbarque = nullptr;
    TKyDBCheckBox* chkObrigatorioAcompanhante = nullptr;
    TKyDBGrid* grdUF = nullptr;
    TKyDBGrid* grdTrecho = nullptr;
    TKyDBGrid* grdCategoria = nullptr;
    TKyDBGrid* grdVigencia = nullptr;
    TKyDBGrid* grdSituacao = nullptr;
    TKywwNavButton* navUFTodos = nullptr;
    TKywwNavButton* navVigenciaCancelar = nullptr;
    TKywwNavButton* navSituacaoNova = nullptr;
    QAction* mniConfirmar = nullptr;
    QAction* mniVoltarPendente = nullptr;

    // The number is typed only while a pass is being inserted.
    void dtsMestreStateChange() override;

protected:
    void FormCreate() override;

private:
    int PasseAtual() const;
    // The condition the institution's search and typed id keep to, by the user's right.
    QString FiltroInstituicao() const;
    void AjustarAuxilio();
    void VerificarSalvarMestre();
    void GravarMestre(TUpdateKind Kind);
    void ExcluirDetalhes();
    void VerificarVigencia();
    void GravarVigencia(TUpdateKind Kind);
    void Seccionamento_CodigoSetText(const QString& Text);
    void navMestreLocalizarClick();
    void edtInstituicao_IdButtonClick();
    void edtBeneficiario_IdButtonClick();
    void grdUFEditButtonClick();
    void grdTrechoEditButtonClick();
    void grdCategoriaEditButtonClick();

    // The pass inserted by the post in progress, which gets its first situation once saved.
    bool FInserindo = false;

    TKyEventos FEventos; // the last member
};

// Opens the registry, or brings the open one forward.
TFCadPessoaPasse* ExibirCadPessoaPasse();

// The openers of the pass registry and of the pass report, by name.
void RegistrarPessoaPasse();
