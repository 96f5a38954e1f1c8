#pragma once

// "Contas à receber": the receivable titles one by one, with their differences on the second page.
// Hand-typed titles are created and edited here; a paid title, or one of an invoice or a contract,
// only has its differences changed (while unpaid), is deactivated, has its dates changed, has its
// receipt reversed and is handed to the finance system alone (ContasReceber.h holds the rules).
// The screen opens empty; other screens open it on one title through ClassExibir.

#include "KyEventos.h"
#include "RecebimentoContas.h"
#include "uBaseAssDBMap.h"

class QAction;
class TKyDBGrid;

class TFCadContaReceber : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFCadContaReceber(QWidget* AOwner = nullptr);

    // The open registry (or a new one) on the titles of the filter ("ContaReceber.Id = 12").
    static TFCadContaReceber* ClassExibir(const QString& Filtro, bool ALPRequisitada = false);

    void Preparar() override;

    WizardPage* pagDiferencas = nullptr;
    TKyZDataSet* dsDiferencas = nullptr;
    TKyDataSource* dtsDiferencas = nullptr;
    TKyDBGrid* grdDiferencas = nullptr;
    QAction* mniDesativar = nullptr;
    QAction* mniEstornarRecebimento = nullptr;
    QAction* mniAlterarLancamento = nullptr;
    QAction* mniAlterarVencimento = nullptr;
    QAction* mniAlterarDataCaixa = nullptr;
    QAction* mniEnviarTituloZark = nullptr;
    QAction* mniExcluirTituloZark = nullptr;
    bool FALPRequisitada = false;

    // The balance title of a receipt's shortfall in a modal instance of the registry, its value and
    // entry date fixed, saved by "&OK" inside the receipt's transaction; false when cancelled.
    static bool ExecutarTituloSaldo(const TTituloSaldo& Saldo);

    // The client and document-type look-ups of the master by the typed id.
    void ClienteSetText(const QString& Text);
    void TipoDocumentoSetText(const QString& Text);

    void navMestreLocalizarClick();
    void mniDesativarClick();
    void mniEstornarRecebimentoClick();
    void mniAlterarLancamentoClick();
    void mniAlterarVencimentoClick();
    void mniAlterarDataCaixaClick();
    // "I" registers the current title in the finance system, "E" withdraws it.
    void AtualizarContasReceberZARK(QChar Operacao);

protected:
    void FormCreate() override;

private:
    int tituloAtual();
    void alterarData(bool Vencimento);
    void reler();
    void edtTipoDocumento_IdButtonClick();
    void edtResponsavel_CodigoButtonClick();
    void edtCliente_IdButtonClick();

    TKyEventos FEventos; // the last member
};

TFCadContaReceber* ExibirCadContaReceber();
// The titles registry offered to the screens of lower parts (IExibirContaReceber).
void RegistrarCadContaReceber();
