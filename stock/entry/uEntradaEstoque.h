#pragma once

// "Entrada de estoque": printed forms received from a supplier at an administrative stock point,
// as item ranges of numbers per product; "Confirmar" (F9) brings every number of the items into
// stock after the package, existing-number and legacy-ticket checks. The items' AIDF number and
// validity may still change after the confirmation; the screen never reverses an entry.

#include "KyEventos.h"
#include "uBaseAssDBMap.h"

class QMenu;
class TKyDBGrid;
class TKywwNavButton;
struct TItemConfirmacao;

class TFEntradaEstoque : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFEntradaEstoque(QWidget* AOwner = nullptr);

    WizardPage* pagItens = nullptr;
    TKyZDataSet* dsItem = nullptr;
    TKyDataSource* dtsItem = nullptr;
    TKyDBGrid* grdItem = nullptr;
    TKywwNavButton* navItemAlterarValidade = nullptr;
    QAction* mniManutencaoAIDF = nullptr;
    QAction* mniConfirmar = nullptr;
    QMenu* mniRelatorios = nullptr;
    QAction* mniRelEntradasEstoque = nullptr;

    void Preparar() override;
    // A confirmed entry refuses every change of itself and of its items.
    void VerificarAlterar() override;
    void navMestreLocalizarClick();
    void edtSeccionamento_CodigoButtonClick();
    void edtFornecedor_IdButtonClick();
    void grdItemEditButtonClick();
    void mniManutencaoAIDFClick();
    void mniConfirmarClick();
    void navItemAlterarValidadeClick();
    // The menu items that follow the user's rights.
    void AtualizarMenu();

    // The item's checks before it is posted, in their order.
    void dsItemBeforePost();

    // The entry's details as a field and value box under the caller's title and subtitle.
    static void ClassDetalhesEntradaEstoque(int EntradaEstoque_Id, const QString& Titulo, const QString& SubTitulo);

protected:
    void FormCreate() override;

private:
    int entradaAtual() const;
    void produtoSetText(const QString& Texto);
    void calcularItem();
    // Shows the ranges a check found under its reason; false when there were none.
    static bool listar(const std::vector<TItemConfirmacao>& Itens, int Largura, int Altura, const QString& Motivo,
                       bool Passagens);

    TKyEventos FEventos;
};

TFEntradaEstoque* ExibirEntradaEstoque();
