#pragma once

// "Digitação e geração de fatura.": the base of the invoice screens. The invoice's master record
// with its contract looked up by number, its requisitions ("Requisições"), its receivable titles
// ("Contas a receber", split by the instalment dialog) and their differences; the total kept by
// the invoice's rules (Faturas.h), and the master's menu of the life cycle ("Aprovar fatura",
// "Cancelar fatura", "Voltar pendente") whose titles go to the finance system once the operation
// has committed. Each invoice screen derives from it with its contract types, searches and prints.

#include "KyEventos.h"
#include "uBaseAssDBMap.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;
class SqlConnection;
class TFBaseAssDB;
class TKyButton;
class TKyDBComboEdit;
class TKyDBGrid;
class TKyEdit;
class TKyZReadOnlyQuery;

// The columns of an invoice's receivable titles and of their differences, as every invoice screen
// lists them.
void DescreverTitulosFatura(TKyZDataSet& Titulos, TKyZDataSet& Diferencas);
// The cancellation's reason ("Obs.:") and the password; false when either is not given.
bool PedirMotivoCancelamentoFatura(QString& Motivo);
// "Alterar" of the titles page: the instalment dialog over the invoice of Mestre, keeping the document
// type and payment plan it changed, and the titles read again.
void AlterarTitulosFatura(TKyZDataSet& Mestre, TKyZDataSet& Titulos, int Fatura_Id);
// "Acréscimos ou descontos do título": asked, then the titles registry on the current title.
void AbrirDiferencaTitulo(TKyZDataSet& Titulos);

// What every invoice screen does with its master (the invoice base's and the ALP invoice's), on
// the master's fields of the contract ("Contrato_Id", "Contrato_Numero", ..., "PlanoPagto_Id",
// "TipoDocumento_Id" and their names; "Contrato_TaxaAgenciamento" where the screen has it):
// The typed contract number looked up among the approved or finished contracts of those types,
// the user choosing among several; an empty text clears the contract.
void ContratoFaturaSetText(TKyZDataSet& Mestre, const QString& Texto, const QStringList& Tipos);
// The contract of that id into the master (put in edit), its plan and document type taken.
void PreencherContratoFatura(TKyZDataSet& Mestre, int Contrato_Id);
// The master's after-update, in the post's own transaction (nothing for a delete): an unnumbered
// invoice with a contract takes the next number of its contract type, and its titles follow the
// contract.
void NumerarFaturaAoGravar(TKyZDataSet& Mestre, TUpdateKind Kind);
// The master's handlers of every invoice screen: the pending check before an edit (left out while
// MestreEmAtualizacao) and before a delete; a deleted invoice takes its items (ExcluirItens), its
// titles' differences and its titles with it, in its delete's transaction; a posted one is
// numbered as above and read again.
void LigarMestreFatura(TKyEventos& Eventos, TKyZDataSet& Mestre, const bool& MestreEmAtualizacao,
                       std::function<void()> VerificarPendente,
                       std::function<void(SqlConnection& Conexao, int Fatura_Id)> ExcluirItens);
// The pending check on the stored situation; a situation changed meanwhile reads the record
// again first, with MestreEmAtualizacao set so that the screen's own edit check stays out.
void VerificarFaturaPendenteTela(TKyZDataSet& Mestre, int Fatura_Id, bool& MestreEmAtualizacao);
// "Aprovar fatura": the record and its pending check, the question, the pending edits saved, then
// the screen's own approval (committed, the titles it activated) and the titles handed to the
// finance system.
void AprovarFaturaTela(TFBaseAssDB& Tela, const std::function<void()>& VerificarPendente,
                       const std::function<QList<int>()>& Aprovar);
// "Cancelar fatura": the check, the question, the reason and the password before anything changes,
// the cancellation, the titles withdrawn ("C").
void CancelarFaturaTela(TFBaseAssDB& Tela, int Fatura_Id);
// "Voltar pendente": an approved invoice only, the question, then back to pending and its titles
// taken back ("E").
void VoltarFaturaPendenteTela(TFBaseAssDB& Tela, int Fatura_Id);
// The life cycle's commands shown as the catalogue's actions are.
void VincularAcoesFatura(QAction* Aprovar, QAction* Cancelar, QAction* VoltarPendente);

class TFBaseFat : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFBaseFat(QWidget* AOwner = nullptr);
    ~TFBaseFat() override;

    WizardPage* pagItens = nullptr;
    WizardPage* pagTitulos = nullptr;
    WizardPage* pagDiferencas = nullptr;
    TKyZDataSet* dsItens = nullptr;
    TKyDataSource* dtsItens = nullptr;
    TKyZDataSet* dsTitulos = nullptr;
    TKyDataSource* dtsTitulos = nullptr;
    TKyZDataSet* dsDiferencas = nullptr;
    TKyDataSource* dtsDiferencas = nullptr;
    TKyDBComboEdit* edtContrato_Numero = nullptr;
    TKyDBGrid* grdItens = nullptr;
    TKyDBGrid* grdTitulos = nullptr;
    TKyDBGrid* grdDiferencas = nullptr;
    TKyEdit* edtSubTotal = nullptr;
    TKyEdit* edtDescontoFatura = nullptr;
    TKyEdit* edtAcrescimoFatura = nullptr;
    TKyEdit* edtTotalFatura = nullptr;
    TKyEdit* edtDiferencaTotal = nullptr;
    TKyButton* btnCancelarRequisicao = nullptr;
    TKyButton* btnItens = nullptr;
    TKyButton* btnAlterar = nullptr;
    TKyButton* btnAtualizarTitulos = nullptr;
    TKyButton* btnMenuTitulos = nullptr;
    TKyButton* btnDiferencaTitulo = nullptr;
    TKyButton* btnAtualizarDiferencas = nullptr;
    QMenu* popTitulos = nullptr;
    QAction* mniImprimirRecibo = nullptr;
    QAction* mniConsultarRequisicao = nullptr;
    QAction* mniAprovarFatura = nullptr;
    QAction* mniCancelarFatura = nullptr;
    QAction* mniGerarFaturas = nullptr;
    QAction* mniImprimir = nullptr;
    QAction* mniImprimirTodas = nullptr;
    QAction* mniVoltarPendente = nullptr;
    // "Exportar boleto" of the titles' menu, hidden: its two exports are reached by their commands.
    QMenu* mnuExportarBoleto = nullptr;
    QAction* mniExportarBradesco = nullptr;
    QAction* mniExportarHSBC = nullptr;

    // The screen for third parties and partners takes their three contract types; the others the
    // one of TipoContrato.
    bool FiltroTerceiros = false;
    QString TipoContrato;

    void Preparar() override;
    // The current invoice's id (0 without one or while it is being inserted).
    int FaturaAtual() const;
    // The typed contract number looked up (empty: the contract cleared); the search buttons of
    // the screens call it with the picked contract's number.
    void ContratoSetText(const QString& Texto);
    // The pending check on the stored situation; a situation changed meanwhile refreshes first.
    void VerificarPendente();
    // The invoice's total kept by its rule, the record read again; the footer of "Requisições".
    void AtualizarTotal();
    // The titles of an operation handed to the finance system behind the wait window, failures
    // listed; the operation has committed.
    void AtualizarContasReceberZARK(QChar Operacao, const QList<int>& Titulos);
    // Prints the current invoice with that stored report after the company question.
    void Imprimir(int NumRel);

    void mniAprovarFaturaClick();
    void mniCancelarFaturaClick();
    void mniVoltarPendenteClick();
    void btnCancelarRequisicaoClick();
    void btnAlterarClick();
    void btnDiferencaTituloClick();
    void mniImprimirReciboClick();
    void mniConsultarRequisicaoClick();
    // The titles' line file into the folder chosen, under the name typed.
    void mniExportarBradescoClick();
    // The nosso número of the bank-slip titles still without one, then their files into the folder chosen.
    void mniExportarHSBCClick();
    void btnItensClick();
    // The screens' own: the generation dialog, the print choice, the query and the searches.
    virtual void mniGerarFaturasClick() {}
    virtual void mniImprimirClick() {}
    virtual void mniImprimirTodasClick();
    virtual void edtContrato_NumeroButtonClick() {}
    virtual void navMestreLocalizarClick() {}

    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

protected:
    void FormCreate() override;
    // The contract of that id into the master (in edit), its plan and document type taken.
    void PreencherContrato(int Contrato_Id);
    // The company whose data heads a print: its person id, null for "00000"; false when cancelled.
    bool PerguntarEmpresa(const QString& Titulo, Variant& Empresa);

private:
    void requisicaoSetText(const QString& Texto);
    void buscarRequisicao();
    void atualizarRodape();
    void vincularAcoes();

    bool FItemEmAtualizacao = false;
    bool FMestreEmAtualizacao = false;

    TKyEventos FEventosFat; // the last member
};
