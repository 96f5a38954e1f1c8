#pragma once

// "Demonstrativo de tempos de parada e percurso": the period, trip kinds and situations, the line
// groups with their schedules, and the result per line with the group, company and grand totals;
// "Viagens" opens the same figures per trip of a line ("... por viagem"), which shows a trip in the
// registry, in the vehicle-in-transit query or stop by stop.

#include "KyEventos.h"
#include "TemposParadaPercurso.h"
#include "uBaseAssMap.h"

class TKyCheckBox;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKyLabel;
class TKywwDBNavigator;
class TKywwNavButton;
class TPaginaGrupoLinha;

class TFDemoTemposParadaPercurso : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFDemoTemposParadaPercurso(QWidget* AOwner = nullptr);
    ~TFDemoTemposParadaPercurso() override;

    TKyEdit* edtDataSaidaInicial = nullptr;
    TKyEdit* edtDataSaidaFinal = nullptr;
    TKyCheckBox* chkViagemNormal = nullptr;
    TKyCheckBox* chkViagemExtra = nullptr;
    TKyCheckBox* chkViagemDeslocamento = nullptr;
    TKyCheckBox* chkViagemDireta = nullptr;
    TKyCheckBox* chkViagemIntermediaria = nullptr;
    TKyCheckBox* chkViagemConcluida = nullptr;
    TKyCheckBox* chkViagemBloqueada = nullptr;
    TKyCheckBox* chkViagemCancelada = nullptr;
    TKyCheckBox* chkViagemSuprimida = nullptr;

    TPaginaGrupoLinha* Linhas = nullptr;
    WizardPage* pagResultado = nullptr;
    TKyClientDataSet* cdsDemo = nullptr;
    TKywwDBNavigator* navDemo = nullptr;
    TKywwNavButton* navViagens = nullptr;
    TKyDBGrid* grdViagem = nullptr;

    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    void ValidarPeriodo();
    void ProcessarDemonstrativo();
    void navViagensClick();

    TParametrosTemposParadaPercurso Parametros() const;
    // The listed lines in list order, each with its group, company and schedules.
    std::vector<TLinhaParadaPercurso> LinhasListadas() const;

private:
    TKyDataSource* dtsDemo = nullptr;
    TKyEventos FEventos;
};

class TFDemoTemposParadaPercursoViagem : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFDemoTemposParadaPercursoViagem(QWidget* AOwner = nullptr);
    ~TFDemoTemposParadaPercursoViagem() override;

    TKyComboEdit* edtLinha_Codigo = nullptr;
    TKyEdit* edtLinha_Descricao = nullptr;
    TKyEdit* edtDataInicial = nullptr;
    TKyEdit* edtDataFinal = nullptr;
    TKyCheckBox* chkViagemConcluida = nullptr;
    TKyCheckBox* chkViagemBloqueada = nullptr;
    TKyCheckBox* chkViagemCancelada = nullptr;
    TKyCheckBox* chkViagemSuprimida = nullptr;

    WizardPage* pagViagem = nullptr;
    TKyClientDataSet* cdsViagem = nullptr;
    TKywwDBNavigator* navViagem = nullptr;
    TKywwNavButton* navViagemAtualizar = nullptr;
    TKywwNavButton* navViagemDetalhes = nullptr;
    TKywwNavButton* navViagemCarroTransito = nullptr;
    TKywwNavButton* navViagemTrecho = nullptr;
    TKyDBGrid* grdViagem = nullptr;
    TKyLabel* lblViagemQtd = nullptr;

    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    void ValidarParametros();
    void CarregarViagens();
    void HabilitarBotoes();
    void navViagemDetalhesClick();
    void navViagemCarroTransitoClick();
    void navViagemTrechoClick();

    TParametrosTemposParadaPercurso Parametros() const;

private:
    bool viagemAtual() const;
    // The server's moment of the last load, which the departures' colour compares with.
    TDateTime FAgora;
    TKyDataSource* dtsViagem = nullptr;
    TKyEventos FEventos;
};

TFDemoTemposParadaPercurso* ExibirDemoTemposParadaPercurso();
// The line and the two dates as short-date texts (empty: the picker cleared); on its trips page.
TFDemoTemposParadaPercursoViagem*
ExibirDemoTemposParadaPercursoViagem(const QString& LinhaCodigo, const QString& DataInicial, const QString& DataFinal);
