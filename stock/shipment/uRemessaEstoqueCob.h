#pragma once

// "Remessa de estoque para cobrador": printed forms sent from a stock point to a collector for the
// trips he works, settled at a destination. While pending, the header, the trips (each found from
// its line, date, time and direction, or picked among the intermediate trips) and the items are
// edited; "Confirmar" (F9) checks the trips, the destination's contract, whole packages and the
// origin's availability, puts the numbers in transit with the collector (none while he is not
// named) and offers the guide, report 107; "Estornar" frees them at the origin; "Dados antigos"
// shows the single trip of the older shipments.

#include "KyEventos.h"
#include "uBaseAssDBMap.h"

#include <memory>

class QAction;
class TKyDBGrid;
class TKyEdit;
class TKywwDBNavigator;
class TKywwNavButton;
class TKyZReadOnlyQuery;

class TFRemessaEstoqueCob : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFRemessaEstoqueCob(QWidget* AOwner = nullptr);
    ~TFRemessaEstoqueCob() override;

    WizardPage* pagViagem = nullptr;
    WizardPage* pagItem = nullptr;
    WizardPage* pagRec = nullptr;
    TKyZDataSet* dsViagem = nullptr;
    TKyDataSource* dtsViagem = nullptr;
    TKywwDBNavigator* navViagem = nullptr;
    TKywwNavButton* navViagemNova = nullptr;
    TKyDBGrid* grdViagem = nullptr;
    TKyZDataSet* dsItem = nullptr;
    TKyDataSource* dtsItem = nullptr;
    TKyDBGrid* grdItem = nullptr;
    TKyEdit* edtItemQtdTotal = nullptr;
    TKywwNavButton* navItemConsProdutoIndividual = nullptr;
    std::unique_ptr<TKyZReadOnlyQuery> QRecItem;
    TKyDataSource* dtsRecItem = nullptr;
    TKyDBGrid* grdRecItem = nullptr;
    QAction* mniConfirmar = nullptr;
    QAction* mniEstornar = nullptr;
    QAction* mniConsRemessa = nullptr;
    QAction* mniConsDadosAntigos = nullptr;
    QAction* mniImprimir = nullptr;

    void Preparar() override;
    void HabilitarPaginas() override;
    void VerificarAlterar() override;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

    int RemessaAtual() const;
    void mniConfirmarClick();
    void mniEstornarClick();
    void mniImprimirClick();
    void mniConsDadosAntigosClick();
    void navItemConsProdutoIndividualClick();
    // The trip chosen in the trip search into a new row (Nova) or the current one.
    void BuscarViagem(bool Nova);
    // The trip of the row's line, direction, date and time, or none.
    void ResolverViagem();
    void AtualizarQtdTotal();
    void AtualizarMenu();

    static void ClassDetalhesRemessaEstoqueCob(int RemessaEstoqueCob_Id, const QString& Titulo,
                                               const QString& SubTitulo);

protected:
    void FormCreate() override;

private:
    void linhaSetText(const QString& Texto);
    void imprimirGuia(int Id);

    TKyEventos FEventos;
};

// The screen, on the shipment of that id when one is given (0: as it was).
TFRemessaEstoqueCob* AbrirRemessaEstoqueCob(int RemessaEstoqueCob_Id = 0);
