#pragma once

// "Consultar históricos da passagem": the tickets of an issuing agency sold in a month whose history
// records the chosen kind of operation in it, by one agent and of one ticket type when given; their
// listing on the text-mode printer and the ticket's detail. The search and the listing are
// HistoricoPassagens.h's.

#include "HistoricoPassagens.h"
#include "uBaseAssMap.h"

#include <memory>

class TextJob;
class TKyComboBox;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKyRadioGroup;
class TKywwDBNavigator;
class TKywwNavButton;
class TKyZReadOnlyQuery;

class TfrmConsHistoricoPassagens : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TfrmConsHistoricoPassagens(QWidget* AOwner = nullptr);
    ~TfrmConsHistoricoPassagens() override;

    TKyEdit* cbxAnoAtual = nullptr;
    TKyComboBox* cbxMesInicial = nullptr;
    TKyRadioGroup* rdgTipo = nullptr;
    TKyComboEdit* edtAgenciaEmitente_Codigo = nullptr;
    TKyEdit* edtAgenciaEmitente_Nome = nullptr;
    TKyComboEdit* edtAgente_Codigo = nullptr;
    TKyEdit* edtAgente_Nome = nullptr;
    TKyComboEdit* edtTipoBilhete_Codigo = nullptr;
    TKyEdit* edtTipoBilhete_Descricao = nullptr;

    WizardPage* pagResultado = nullptr;
    TKyDataSource* dtsQ = nullptr;
    TKywwDBNavigator* navResultado = nullptr;
    TKywwNavButton* btnImprimir = nullptr;
    TKywwNavButton* btnDetalhes = nullptr;
    TKyDBGrid* grdResultado = nullptr;

    // The last result ("Q"); none before the first search.
    TKyZReadOnlyQuery* Q() const { return FQ.get(); }
    // The parameters as the page holds them.
    TParametrosHistoricoPassagens Parametros() const;

    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    void BuscarDados();
    // The printer's setup, then the listing in its preview; a cancelled setup raises
    // "Impressão cancelada pelo usuário...".
    void Imprimir();
    // The listing of the last result as printed, with the moment of its header.
    void MontarImpressao(TextJob& Job, const QDateTime& Agora);
    void btnImprimirClick();
    void btnDetalhesClick();

private:
    void MontarParametros();
    void MontarResultado();

    std::unique_ptr<TKyZReadOnlyQuery> FQ;
};

TfrmConsHistoricoPassagens* ExibirFrmConsHistoricoPassagens();
