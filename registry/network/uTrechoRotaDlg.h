#pragma once

// The choice of a route and of a stretch of it (an initial and a final stop), for the line
// registry to add to a line's chain of stretches: a route that passes the section the stretch
// must start from, and that the line does not use yet.

#include "uBaseAssMap.h"
#include "uRegistros.h"

class QMenu;
class QPushButton;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKyZReadOnlyQuery;

struct TTrechoRota {
    TRota Rota;
    TComplementoRota CompRotaInicial;
    TComplementoRota CompRotaFinal;
};

class TFTrechoRotaDlg : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFTrechoRotaDlg(QWidget* AOwner = nullptr);

    TSeccionamento FSeccInicial;
    QString FExcetoRotas;
    TComplementoRota FCompRotaInicial;
    TComplementoRota FCompRotaFinal;

    WizardPage* pagTrecho = nullptr;
    TKyEdit* edtLocalizarRota = nullptr;
    QPushButton* btnLocalizar = nullptr;
    TKyZReadOnlyQuery* qryRota = nullptr;
    TKyDataSource* dtsRota = nullptr;
    TKyDBGrid* grdRota = nullptr;
    TKyComboEdit* edtSeccInicial_Codigo = nullptr;
    TKyEdit* edtSeccInicial_Nome = nullptr;
    TKyComboEdit* edtSeccFinal_Codigo = nullptr;
    TKyEdit* edtSeccFinal_Nome = nullptr;
    QPushButton* btnTodos = nullptr;
    QPushButton* btnTrecho = nullptr;
    TKyZReadOnlyQuery* qryCompRota = nullptr;
    TKyDataSource* dtsCompRota = nullptr;
    TKyDBGrid* grdTrecho = nullptr;
    QMenu* popTrecho = nullptr;
    QAction* mniDefinirInicial = nullptr;
    QAction* mniDefinirFinal = nullptr;

    void HabilitarPaginas() override;
    void FormShow() override;
    void FormCloseQuery(bool& CanClose) override;
    void AssistenteActivePageChanged() override;

    // The routes offered, with the search text.
    void CarregarRotas();
    // The stops of the chosen route, within the stretch of the two codes when both are on it.
    void CarregarTrecho(const QString& CodigoInicial, const QString& CodigoFinal);
    // The stop of the route with the code in the edit becomes the chosen one (none: Id 0).
    void ValidarCodigo(bool Inicial);
    void DefinirParada(bool Inicial);
    int Rota_Id() const;

private:
    // Both stops into their edits (Origem: the edit whose stop changed; nullptr: both anew).
    void redesenhar(TKyComboEdit* Origem = nullptr);
    void atualizarBotaoPadrao();
};

// True on "Concluir", with the route and both stops in TrechoRota.
bool ExecutarTrechoRotaDlg(TTrechoRota& TrechoRota, const TSeccionamento& SeccInicial, const QString& ExcetoRotas);
