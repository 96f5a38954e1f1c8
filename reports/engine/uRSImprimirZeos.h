#pragma once

// The print dialog "Relatório" of a stored report: reads the layout and the rows once
// (Preparar), then composes the pages and sends them to the preview, the printer, a PDF file or
// a text file (Imprimir), as often as the user asks until one run succeeds.

#include "Params.h"
#include "RsImpressao.h"
#include "RsLayout.h"
#include "uBase.h"

#include <QDateTime>

#include <functional>
#include <memory>

class DataSet;
class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class SqlConnection;
class TextJob;
class TKyZReadOnlyQuery;

class TFRSImprimirZeos : public TFBase, public TRsPropriedadesImpressao {
    Q_OBJECT
public:
    explicit TFRSImprimirZeos(QWidget* AOwner = nullptr);
    ~TFRSImprimirZeos() override;

    void setParams(const ::Params& params) { FParams = params; }
    // The parameters the caller handed over, as the layout's query receives them (what a test of
    // a caller checks while the dialog is up).
    const ::Params& Params() const { return FParams; }
    void setDataSet(::DataSet* dataSet) { FDataSet = dataSet; }
    // The caller's rows handed over in place of the layout's own query (null when none).
    ::DataSet* DataSet() const { return FDataSet; }

    // The moment printed in the page headers; the clock's when not set.
    QDateTime Momento;
    // Whether a printer takes raw text; the workstation's setting unless replaced.
    std::function<bool(const QString& printer)> ImpressoraTexto;
    // The file of the "PDF (arquivo)" entry; a save dialog unless replaced.
    std::function<QString()> NomeArquivoPdf;

    void Preparar() override;
    void Imprimir();

    const TRsLayout& Layout() const { return FLayout; }
    // The pseudo-printer that writes a PDF file.
    static QString ImpressoraPdf() { return QStringLiteral("PDF (arquivo)"); }

    QComboBox* cboImpressora = nullptr;
    QLabel* lblCodigo = nullptr;
    QLabel* Label1 = nullptr;
    QProgressBar* barProgresso = nullptr;
    QCheckBox* chkSalvarArquivo = nullptr;
    QCheckBox* chkVisualizar = nullptr;
    QPushButton* btnImprimir = nullptr;
    QPushButton* btnCancelar = nullptr;

private:
    void btnImprimirClick();
    void btnCancelarClick();
    void cboImpressoraChange();
    void SalvarEmArquivo(const TextJob& job);
    void Saida(const TextJob& job);
    bool Texto(const QString& printer) const;

    ::Params FParams;
    ::DataSet* FDataSet = nullptr;

    TRsLayout FLayout;
    // The rows: the caller's dataset or the form's own query (QViewCreated).
    ::DataSet* QView = nullptr;
    std::unique_ptr<TKyZReadOnlyQuery> QViewCreated;
    bool Abortar = false;
    bool FPdf = false;
};

// Whether the workstation's settings send raw text to the printer (key "ImpressoraTexto" followed
// by the printer's name, value 1); other printers are drawn through their driver.
bool RsImpressoraTexto(const QString& printer);
