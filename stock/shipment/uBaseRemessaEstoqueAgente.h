#pragma once

// The shipments of printed forms between an agency and its agents: the header with the agency and
// the agents the kind uses, the items, and the receipt copy once received. While pending, every
// change reads the header again ("Este registro já foi confirmado."); "Confirmar" (F9) checks
// whole packages and the origin's availability and puts the numbers in transit; "Estornar" frees
// them where they were; "&Imprimir" prints the guide, report 106. Each kind of shipment derives
// and says which agents it names and whether a user is kept to his own stock.

#include "KyEventos.h"
#include "SelecaoRemessaAuto.h"
#include "uBaseAssDBMap.h"
#include "uRegistros.h"

#include <memory>

class QAction;
class TKyDBComboEdit;
class TKyDBGrid;
class TKywwDBNavigator;
class TKywwNavButton;
class TKyZReadOnlyQuery;

class TFBaseRemessaEstoqueAgente : public TFBaseAssDBMap {
    Q_OBJECT
public:
    // What a kind of shipment fixes: its Tipo, the agents it names (their captions on the page),
    // whether a user without "Não restringir usuário" sends only from himself.
    struct TTipoRemessa {
        const char* Tipo = nullptr;
        const char* RotuloOrigem = nullptr;
        const char* RotuloDestino = nullptr;
        bool Restrito = false;
        bool Automatico = false;
    };
    TFBaseRemessaEstoqueAgente(const TTipoRemessa& Tipo, QWidget* AOwner = nullptr);
    ~TFBaseRemessaEstoqueAgente() override;

    TKyDBComboEdit* edtAgencia_Codigo = nullptr;
    TKyDBComboEdit* edtAgenteOrigem_Codigo = nullptr;
    TKyDBComboEdit* edtAgenteDestino_Codigo = nullptr;
    WizardPage* pagItem = nullptr;
    WizardPage* pagRec = nullptr;
    TKyZDataSet* dsItem = nullptr;
    TKyDataSource* dtsItem = nullptr;
    TKywwDBNavigator* navItem = nullptr;
    TKyDBGrid* grdItem = nullptr;
    TKywwNavButton* navItemConsProdutoIndividual = nullptr;
    TKywwNavButton* navItemAutomatico = nullptr;
    TKywwNavButton* navItemLimpar = nullptr;
    std::unique_ptr<TKyZReadOnlyQuery> QRecItem;
    TKyDataSource* dtsRecItem = nullptr;
    TKyDBGrid* grdRecItem = nullptr;
    QAction* mniConfirmar = nullptr;
    QAction* mniEstornar = nullptr;
    QAction* mniConsRemessa = nullptr;
    QAction* mniImprimir = nullptr;

    void Preparar() override;
    void HabilitarPaginas() override;
    void VerificarAlterar() override;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

    // The shipment shown, 0 for none (or a new one not yet posted).
    int RemessaAtual() const;
    // The user is kept to his own stock (and the origin agent locked to his employee).
    bool Restrito() const { return FRestrito; }
    void mniConfirmarClick();
    void mniEstornarClick();
    void mniImprimirClick();
    void navItemLimparClick();
    virtual void navItemAutomaticoClick() {}
    void navItemConsProdutoIndividualClick();
    void AtualizarMenu();

    static void ClassDetalhesRemessaEstoqueAgente(int RemessaEstoqueAgente_Id, const QString& Titulo,
                                                  const QString& SubTitulo);

protected:
    void FormCreate() override;
    // The search of "Localizar" of the kind.
    virtual bool Localizar(TRemessaEstoqueAgente& Dados) = 0;
    virtual void dsMestreBeforePost() {}
    // The items replaced by the automatic filling's option, then shown from the first.
    void PreencherAutomatico(TOpcaoImpressos Opcao, const QDate& DataInicial = {}, const QDate& DataFinal = {});

    TTipoRemessa FTipo;
    bool FRestrito = false;
    TKyEventos FEventos;

private:
    void dsItemBeforePost();
    void imprimirGuia(int Id);
};

// The shipment of that id at the front of its screen, within the screen's own filter; a shipment
// outside it shows "Nenhum registro encontrado." as the screen finds none.
template <class T> T* AbrirRemessaEstoqueAgente(int RemessaEstoqueAgente_Id)
{
    if (RemessaEstoqueAgente_Id <= 0)
        return ShowForm<T>(nullptr);
    return TFBaseAssDB::ClassExibir<T>(QStringLiteral("RemessaEstoqueAgente.Id = ")
                                       + QString::number(RemessaEstoqueAgente_Id));
}
