#pragma once

// "Demonstrativo IAP" of one schedule row of the passengers per schedule statement: the
// departure it was opened on, the situation boxes, the stop map with its bars and the index. The
// computation is DemoIAP.h.

#include "DemoIAP.h"
#include "uBaseAssMap.h"

#include <QStringList>

#include <memory>

class TKyCheckBox;
class TKyClientDataSet;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;

// What the caller's schedule row tells: the parameters of the computation and, for the exports,
// the row's values already formatted ("Linha.........: 00100" ...).
struct TLinhaHorarioIAP {
    TParametrosDemoIAP Parametros;
    QString Linha_Descricao;
    QStringList Resumo;
};

class TFDemoIAP : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFDemoIAP(QWidget* AOwner = nullptr);

    TKyEdit* edtLinha_Codigo = nullptr;
    TKyEdit* edtLinha_Descricao = nullptr;
    TKyEdit* edtHorario_Sentido = nullptr;
    TKyEdit* edtViagem_DataSaidaInicial = nullptr;
    TKyEdit* edtViagem_DataSaidaFinal = nullptr;
    TKyEdit* edtViagem_HoraSaida = nullptr;
    TKyCheckBox* chkViagemBloqueada = nullptr;
    TKyCheckBox* chkViagemCancelada = nullptr;
    TKyCheckBox* chkViagemConcluida = nullptr;
    TKyCheckBox* chkVizoColorido = nullptr;
    WizardPage* pagGraficoIAP = nullptr;
    TKyDBGrid* GridDemo = nullptr;
    TKyEdit* edtKmPasTrecho = nullptr;
    TKyEdit* edtKmIntegral = nullptr;
    TKyEdit* edtQuantPassagens = nullptr;
    TKyEdit* edtQuantPoltronas = nullptr;
    TKyEdit* edtResultadoIAP = nullptr;

    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    // Esc closes the form.
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    void HabilitarPaginas() override;

    // Fills the parameters from a schedule row.
    void Preencher(const TLinhaHorarioIAP& Linha);
    void CalcularIAP();
    const TMapaIAP& Mapa() const { return FMapa; }
    // The colour of a bar as six hexadecimal digits: its table colour with "Vizo colorido", else
    // the one colour of the map.
    QString CorDaBarra(const TCelulaIAP& Celula, bool Tela) const;
    void ExportarExcel(const QString& Arquivo);
    void ExportarHTML(const QString& Arquivo);

private:
    TLinhaHorarioIAP FLinha;
    TMapaIAP FMapa;
    std::unique_ptr<TKyClientDataSet> CDSGrade;
    TKyDataSource* dtsGrade = nullptr;
};

// The passengers per schedule statement's "IAP": the form filled with the row, on the map, modal.
void AbrirDemoIAP(const TLinhaHorarioIAP& Linha);
