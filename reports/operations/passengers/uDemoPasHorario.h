#pragma once

// "Demonstrativo de passagens por horário": the parameters, the RMD-type, line and agency pickers
// and the result page of schedule rows over the trips of the current one. The statement itself
// is DemoPasHorario.h; the form reads its controls into the parameters and shows the lists.

#include "DemoPasHorario.h"
#include "uBaseDemoHorario.h"

class QLabel;
class TKyCheckBox;
class TKyComboBox;
class TKyComboEdit;
class TKyDBGridFooter;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKyGridComandos;
class TKyWaitDlg;
class TKywwDBNavigator;
class TKywwNavButton;
class TPaginaAgencias;
class TPaginaGrupoLinha;
class TPaginaTipoRmd;

class TFDemoPasHorario : public TFBaseDemoHorario {
    Q_OBJECT
public:
    explicit TFDemoPasHorario(QWidget* AOwner = nullptr);
    ~TFDemoPasHorario() override;

    TKyComboBox* cbxViagem_Tipo = nullptr;
    TKyCheckBox* chkViagemBloqueada = nullptr;
    TKyCheckBox* chkViagemCancelada = nullptr;
    TKyCheckBox* chkViagemConcluida = nullptr;
    TKyCheckBox* chkHorarioParalisado = nullptr;
    TKyCheckBox* chkCalcularAproveitamento = nullptr;
    TKyCheckBox* chkCalcularIAPHorario = nullptr;
    TKyCheckBox* chkCalcularIAPViagem = nullptr;
    TKyCheckBox* chkCalcularKmVendidoRodado = nullptr;
    TKyCheckBox* chkCalcularKmVendidaKmMaximoOferta = nullptr;
    TKyCheckBox* chkCalcularPoltronasLivre = nullptr;
    TKyCheckBox* chkCalcularTempoAntecedencia = nullptr;
    TKyCheckBox* chkAgruparPorMesLinha = nullptr;

    TPaginaTipoRmd* TiposRmd = nullptr;
    TPaginaAgencias* Agencias = nullptr;
    WizardPage* pagTipoRmd = nullptr;
    WizardPage* pagGrupoAgencia = nullptr;

    TKywwNavButton* navHorarioTrecho = nullptr;
    TKywwNavButton* navHorarioTipoPassagem = nullptr;
    TKywwNavButton* navHorarioIAP = nullptr;
    TKywwNavButton* navViagemTrecho = nullptr;
    TKywwNavButton* navViagemTipoPassagem = nullptr;
    TKywwNavButton* navViagemPassagens = nullptr;

    WizardPage* pagReceitaTransportada = nullptr;
    TKyClientDataSet* cdsReceitaTransportada = nullptr;
    TKyDBGrid* grdReceitaTransportada = nullptr;
    TKyDBGridFooter* grdReceitaTransportadaRodape = nullptr;
    TKyGridComandos* popReceitaTransportada = nullptr;

    void FormCreate() override;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

    void AtualizarBotoes() override;
    void HabilitarControles() override;
    void ValidarParametros() override;
    bool PeriodoAteOntem() const override { return false; }
    // The statement into the lists, under the wait window, ending with its information box.
    void CalcularDemonstrativo();
    void Calcular() override { CalcularDemonstrativo(); }
    void ProcessarDemonstrativo() override;
    void cdsHorarioAfterScroll() override;
    // The tickets of the period into the transported revenue's list, under the wait window.
    void CarregarReceitaTransportada();
    // "Imprimir": the schedule rows in the 80-column print, in its preview.
    void Imprimir();
    // The ticket types of a schedule key over a period, in the dataset viewer.
    void ExibirPassagensPorTipo(const QString& Linha_Codigo, const QString& Sentido, TDateTime HoraSaida,
                                TDateTime DataInicial, TDateTime DataFinal);
    void navHorarioTipoPassagemClick();
    // The stretch statement of the schedule row (its month when grouping) or of the trip.
    void navHorarioTrechoClick();
    void navHorarioIAPClick();
    void navViagemTrechoClick();
    void navViagemTipoPassagemClick();
    void navViagemPassagensClick();

    TParametrosDemoPasHorario Parametros() const;
    // The information text of the last computation.
    QString Informacao() const { return FInformacao; }

protected:
    // Every line unless some are listed, without asking; the lists stay on going back.
    bool ConfirmarTodasLinhas() override { return true; }
    bool ListasLimpasAoVoltar(WizardPage*) const override { return false; }

private:
    TKyDataSource* dtsReceitaTransportada = nullptr;
    TKyWaitDlg* FEspera = nullptr;
    QString FInformacao;
};

TFDemoPasHorario* ExibirDemoPasHorario();
// Pre-filled with one departure of a schedule, on its results, modal.
void AbrirDemoPasHorario(const QString& Linha_Codigo, const QString& Sentido, TDateTime DataSaidaInicial,
                         TDateTime DataSaidaFinal, TDateTime HoraSaida);
// The openers and the lookups' service, registered at the program's start.
void RegistrarDemoPasHorario();
