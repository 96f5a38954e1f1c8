#pragma once

// "Remessa de estoque para cobrador": printed forms sent from a stock point to a collector for the
// trips he works, settled at a destination. While pending, the header, the trips (each found from
// its line, date, time and direction, or picked among the intermediate trips) and the items are
// edited; "Confirmar" (F9) checks the trips, the destination's contract, whole packages and the
// origin's availability, puts the numbers in transit with the collector (none while he is not
// named) and offers the guide, report 107; "Estornar" frees them at the origin; "Dados antigos"
// shows the single trip of the older shipments.

#include "uBaseRemessa.h"

class TFRemessaEstoqueCob : public TFBaseRemessa {
    Q_OBJECT
public:
    explicit TFRemessaEstoqueCob(QWidget* AOwner = nullptr);

    WizardPage* pagViagem = nullptr;
    TKyZDataSet* dsViagem = nullptr;
    TKyDataSource* dtsViagem = nullptr;
    TKywwDBNavigator* navViagem = nullptr;
    TKywwNavButton* navViagemNova = nullptr;
    TKyDBGrid* grdViagem = nullptr;
    QAction* mniConsDadosAntigos = nullptr;

    void Preparar() override;

    void mniConsDadosAntigosClick();
    // The trip chosen in the trip search into a new row (Nova) or the current one.
    void BuscarViagem(bool Nova);
    // The trip of the row's line, direction, date and time, or none.
    void ResolverViagem();

    static void ClassDetalhesRemessaEstoqueCob(int RemessaEstoqueCob_Id, const QString& Titulo,
                                               const QString& SubTitulo);

protected:
    void FormCreate() override;
    std::unique_ptr<TBaseOperacoesRemessa> Operacoes() override;
    QString SqlRecItem() const override;
    std::vector<TRotulo> RotulosRecItem() const override;

private:
    void linhaSetText(const QString& Texto);
};

// The screen, on the shipment of that id when one is given (0: as it was).
TFRemessaEstoqueCob* AbrirRemessaEstoqueCob(int RemessaEstoqueCob_Id = 0);
