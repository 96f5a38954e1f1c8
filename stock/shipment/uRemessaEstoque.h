#pragma once

// "Remessas de estoque": ranges of printed forms sent from one stock point to another. While
// pending, the header and the items are edited (or filled by "Automático"); "Confirmar" (F9)
// checks whole packages, availability at the origin and used numbers and puts the numbers in
// transit; "Estornar" brings them back; the destination receives them in its receipt screen,
// offered at once when it is not computerised. "&Imprimir" prints the guide, report 105.

#include "KyEventos.h"
#include "RemessaEstoque.h"
#include "uBaseAssDBMap.h"

#include <memory>

class QAction;
class TKyDBGrid;
class TKyEdit;
class TKywwNavButton;
class TKyZReadOnlyQuery;

class TFRemessaEstoque : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFRemessaEstoque(QWidget* AOwner = nullptr);
    ~TFRemessaEstoque() override;

    WizardPage* pagItem = nullptr;
    WizardPage* pagRec = nullptr;
    TKyZDataSet* dsItem = nullptr;
    TKyDataSource* dtsItem = nullptr;
    TKyDBGrid* grdItem = nullptr;
    TKyEdit* edtItemQtdTotal = nullptr;
    TKywwNavButton* navItemConsProdutoIndividual = nullptr;
    TKywwNavButton* navItemAutomatico = nullptr;
    TKywwNavButton* navItemLimpar = nullptr;
    std::unique_ptr<TKyZReadOnlyQuery> QRecItem;
    TKyDataSource* dtsRecItem = nullptr;
    TKyDBGrid* grdRecItem = nullptr;
    QAction* mniConfirmar = nullptr;
    QAction* mniEstornar = nullptr;
    QAction* mniConsRemessaEstoque = nullptr;
    QAction* mniImprimir = nullptr;

    void Preparar() override;
    void HabilitarPaginas() override;
    // A confirmed shipment refuses every change of itself and of its items.
    void VerificarAlterar() override;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

    // The shipment shown, 0 for none (or a new one not yet posted).
    int RemessaAtual() const;
    void mniConfirmarClick();
    void mniEstornarClick();
    void mniImprimirClick();
    void navItemLimparClick();
    void navItemAutomaticoClick();
    void navItemConsProdutoIndividualClick();
    void AtualizarQtdTotal();
    // The menu items that follow the main menu's rights.
    void AtualizarMenu();

    // The shipment's details as a field and value box under the caller's title and subtitle.
    static void ClassDetalhesRemessaEstoque(int RemessaEstoque_Id, const QString& Titulo, const QString& SubTitulo);

protected:
    void FormCreate() override;

private:
    void produtoSetText(const QString& Texto);
    void dsMestreBeforePost();
    void dsItemBeforePost();
    void imprimirGuia(int Id);
    // Shows the ranges a check found under its reason; false when there were none.
    static bool listar(const TItensRemessa& Itens, const QString& Motivo, const char* Contagem);

    TKyEventos FEventos;
};

// The screen, on the shipment of that id when one is given (0: as it was).
TFRemessaEstoque* AbrirRemessaEstoque(int RemessaEstoque_Id = 0);
