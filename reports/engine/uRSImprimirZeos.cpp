/*
 * Composes a stored report into a text job and delivers it where the user chooses. Preparar has to
 * run first: it loads FLayout and points QView at the rows, which Imprimir then composes through
 * TRsCompositor. A finished job goes to SalvarEmArquivo or to Saida, which picks preview, PDF file
 * or printer. Window events are still handled during composition, so btnCancelarClick can set
 * Abortar, and the row callback reads it to stop the run. Failures travel as exceptions up to
 * btnImprimirClick, where EAbort stands for a cancelled run.
 */
#include "uRSImprimirZeos.h"

#include "DataSet.h"
#include "Exception.h"
#include "KyControls.h"
#include "KyEditDlg.h"
#include "KyFileDlg.h"
#include "KyMessages.h"
#include "KySessionInfo.h"
#include "KyWaitDlg.h"
#include "KyZQuery.h"
#include "RsCompositor.h"
#include "RsDados.h"
#include "TextPrint.h"
#include "uConfigLocal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

namespace {

const QString SufixoPadrao = QStringLiteral(" (padrão)");

// Pending window events are handled at most this often while the rows are composed, so a long
// report is not slowed by them and "&Cancelar" still answers at once.
constexpr int IntervaloEventosMs = 20;

} // namespace

// A printer named "Caixa" is looked up under the key "ImpressoraTextoCaixa". Blanks around the
// stored value do not matter, so " 1 " counts as set while "01" does not.
bool RsImpressoraTexto(const QString& printer)
{
    TConfigLocal config;
    return config.ReadString(QStringLiteral("ImpressoraTexto") + printer).trimmed() == QLatin1String("1");
}

TFRSImprimirZeos::TFRSImprimirZeos(QWidget* AOwner) : TFBase(AOwner)
{
    setObjectName(QStringLiteral("FRSImprimirZeos"));
    setWindowTitle(QStringLiteral("Relatório"));
    setBorderStyle(bsDialog);

    auto* layout = new QVBoxLayout(this);
    auto* grade = new QGridLayout;
    auto* lblImpressora = new QLabel(QStringLiteral("Impressora"), this);
    cboImpressora = new QComboBox(this);
    cboImpressora->setObjectName(QStringLiteral("cboImpressora"));
    cboImpressora->setMinimumWidth(320);
    lblImpressora->setBuddy(cboImpressora);
    grade->addWidget(lblImpressora, 0, 0);
    grade->addWidget(cboImpressora, 0, 1);
    lblCodigo = new QLabel(QStringLiteral("Nº "), this);
    lblCodigo->setObjectName(QStringLiteral("lblCodigo"));
    grade->addWidget(lblCodigo, 1, 0, 1, 2);
    layout->addLayout(grade);

    Label1 = new QLabel(QStringLiteral("Preparando o relatório..."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(Label1);
    barProgresso = new QProgressBar(this);
    barProgresso->setObjectName(QStringLiteral("barProgresso"));
    barProgresso->setValue(0);
    layout->addWidget(barProgresso);

    auto* opcoes = new QHBoxLayout;
    chkSalvarArquivo = new QCheckBox(QStringLiteral("Salvar em arquivo"), this);
    chkSalvarArquivo->setObjectName(QStringLiteral("chkSalvarArquivo"));
    chkVisualizar = new QCheckBox(QStringLiteral("Visualizar"), this);
    chkVisualizar->setObjectName(QStringLiteral("chkVisualizar"));
    opcoes->addWidget(chkSalvarArquivo);
    opcoes->addWidget(chkVisualizar);
    opcoes->addStretch();
    layout->addLayout(opcoes);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    btnImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    btnImprimir->setDefault(true);
    btnImprimir->setAutoDefault(true);
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setAutoDefault(false);
    botoes->addWidget(btnImprimir);
    botoes->addWidget(btnCancelar);
    layout->addLayout(botoes);

    // The installed printers, the current one marked and chosen, and the PDF file.
    const QString atual = TextCurrentPrinter();
    for (const QString& nome : TextPrinterNames()) {
        // The entry's data holds the bare name, while its text may carry the suffix: "Caixa" is
        // then shown as "Caixa (padrão)". Code that needs the printer's name must read the data.
        cboImpressora->addItem(nome == atual ? nome + SufixoPadrao : nome, nome);
        if (nome == atual)
            cboImpressora->setCurrentIndex(cboImpressora->count() - 1);
    }
    cboImpressora->addItem(ImpressoraPdf(), ImpressoraPdf());
    // Covers a workstation without printers: the PDF entry is then the first one added, and the
    // combo box selects it by itself.
    FPdf = cboImpressora->currentData().toString() == ImpressoraPdf();

    // This signal comes from a choice by the user, not from setCurrentIndex, so selecting an entry
    // from code leaves FPdf and the current printer unchanged.
    connect(cboImpressora, &QComboBox::activated, this, [this] { cboImpressoraChange(); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { btnImprimirClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    setActiveControl(btnImprimir);

    // As small as its controls: the form's default size is a registry's.
    resize(sizeHint());

    ImpressoraTexto = [](const QString& printer) { return RsImpressoraTexto(printer); };
    NomeArquivoPdf = [this] {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Salvar relatório em PDF"), QString(),
                                            QStringLiteral("PDF (*.pdf)"));
    };
}

// Defined here because the header only forward-declares the query type, and the unique_ptr needs
// the full type to delete it.
TFRSImprimirZeos::~TFRSImprimirZeos() = default;

// Saida does not look at the combo box but at FPdf and the current printer, so a choice has to be
// carried over to them here. The PDF entry is no real printer and leaves the current one as it
// was.
void TFRSImprimirZeos::cboImpressoraChange()
{
    const QString nome = cboImpressora->currentData().toString();
    FPdf = nome == ImpressoraPdf();
    if (!FPdf)
        TextSetCurrentPrinter(nome);
}

bool TFRSImprimirZeos::Texto(const QString& printer) const
{
    // Calling an empty std::function would throw, so a missing one counts as "no raw text".
    return ImpressoraTexto && ImpressoraTexto(printer);
}

// The layout has to be read before the rows, because its SQL is what the own query runs. QView is
// set last: if a first call fails earlier, it stays null and Imprimir refuses to run.
void TFRSImprimirZeos::Preparar()
{
    chkSalvarArquivo->setChecked(FSalvarArquivo);
    chkVisualizar->setChecked(FVisualizar);
    lblCodigo->setText(QStringLiteral("Nº ") + QString::number(FRelatorio));

    TKyWaitDlg espera;
    espera.Show(QStringLiteral("Aguarde enquanto o sistema carrega os dados..."));
    SqlConnection& conexao = RequireConnection(FConnection);
    FLayout = RsLerLayout(conexao, FRelatorio);
    if (!FTestMode && FLayout.Bloqueio) {
        // The wait window is taken down before the message, which waits for the user.
        espera.Close();
        InfoMsg(QStringLiteral("Relatório temporáriamente bloqueado para manutenção.\n"
                               "Tente em alguns instantes ou entre em contato com o suporte!"));
        throw EAbort();
    }
    if (FDataSet) {
        QView = FDataSet;
        GravarSQLAmostra(conexao, FRelatorio, *FDataSet);
    } else {
        // QViewCreated owns the query and QView merely points at it. A caller's dataset is never
        // owned by this form.
        QViewCreated = RsAbrirConsulta(RsConexaoConsulta(), FLayout.SQL, FParams, FTestMode);
        QView = QViewCreated.get();
    }
}

void TFRSImprimirZeos::btnImprimirClick()
{
    try {
        Imprimir();
    } catch (const EAbort&) {
        // Cancelled while running: the form is already closing.
    } catch (...) {
        // Imprimir disabled the button, so it is enabled again for another try after a failure.
        btnImprimir->setEnabled(true);
        HandleControlException();
    }
}

void TFRSImprimirZeos::btnCancelarClick()
{
    // The state of the print button tells whether a run is under way: enabled means idle, and the
    // dialog closes without a question.
    if (btnImprimir->isEnabled()) {
        setModalResult(mrCancel);
        return;
    }
    // The click arrives through processEvents inside the row callback, so composition stands still
    // until the question is answered.
    if (ConfirmMsg(QStringLiteral("Deseja cancelar?"))) {
        Abortar = true;
        setModalResult(mrCancel);
    }
}

void TFRSImprimirZeos::Imprimir()
{
    if (!QView)
        RaiseError(QStringLiteral("O relatório não foi preparado."));
    TextJob job;
    // Disabled before any events are handled, so that a second click cannot start another run
    // inside this one.
    btnImprimir->setEnabled(false);
    Abortar = false;

    TRsContexto contexto;
    contexto.EmpresaNome = GetSession().GetAsString("Empresa_Nome");
    contexto.SistemaNome = GetSession().GetAsString("Sistema_Nome");
    contexto.Momento = Momento.isValid() ? Momento : QDateTime::currentDateTime();
    TRsCompositor compositor(FLayout, *QView, job, contexto);

    bool completo = false;
    {
        // A caller's rows go back to the record they were on, and its controls follow again.
        std::optional<DisabledControls> quieto;
        if (QView == FDataSet)
            quieto.emplace(*QView, DisabledControls::RestoreCursor);
        compositor.AbrirTrabalho();
        // A maximum of 0 would turn the bar into a busy indicator, hence at least 1.
        barProgresso->setRange(0, std::max(1, QView->RecordCount()));
        barProgresso->setValue(0);
        QElapsedTimer relogio;
        completo = compositor.Compor([&](int row) {
            // Shows the rows already done: at row 5 the bar stands at 4. The full value is set
            // after the loop.
            barProgresso->setValue(row - 1);
            // The clock is not valid before the first row, so events are handled there at once and
            // the interval counts from then on.
            if (!relogio.isValid() || relogio.elapsed() >= IntervaloEventosMs) {
                QCoreApplication::processEvents();
                relogio.start();
            }
            return !Abortar;
        });
        if (completo)
            barProgresso->setValue(barProgresso->maximum());
    }
    // Tested before the incomplete case, since a cancelled run is incomplete too and would
    // otherwise also show the message below.
    if (Abortar) {
        job.abort();
        throw EAbort();
    }
    if (!completo || QView->RecordCount() == 0) {
        job.abort();
        InfoMsg(QStringLiteral("Relatório cancelado ou a consulta não retornou dados!"));
        btnImprimir->setEnabled(true);
        return;
    }
    job.finish();
    // Saving to a file wins over the preview when both boxes are ticked.
    if (chkSalvarArquivo->isChecked())
        SalvarEmArquivo(job);
    else
        Saida(job);
    if (IsShowingModal())
        setModalResult(mrOk);
    else
        hide();
}

void TFRSImprimirZeos::SalvarEmArquivo(const TextJob& job)
{
    TKyEditDlg dlg;
    dlg.setTitle(QStringLiteral("Nome do arquivo para o relatório"));
    dlg.setCaption(QStringLiteral("Nome do arquivo:"));
    dlg.setMaxLength(255);
    dlg.setRequired(true);
    dlg.setTrimText(true);
    dlg.setEditWidth(200);
    if (!dlg.Execute())
        return;
    QString nome = dlg.Value().trimmed();
    // A name, not a path: the file goes into the folder the user chooses next.
    if (nome.contains(QLatin1Char('/')) || nome.contains(QLatin1Char('\\')) || nome.contains(QLatin1String("..")))
        RaiseErrorFmt(QStringLiteral("Informe só o nome do arquivo, sem pasta: %s"), {nome});
    // "vendas" becomes "vendas.txt", while "vendas.prn" keeps its own extension.
    if (nome.lastIndexOf(QLatin1Char('.')) < 0)
        nome += QStringLiteral(".txt");
    QString pasta;
    if (!SelectClientFolder(pasta))
        return;
    QString erro;
    if (!TextJobSaveText(job, QDir(pasta).filePath(nome), erro))
        RaiseErrorFmt(QStringLiteral("Não foi possível gravar o arquivo %s: %s"), {nome, erro});
}

// The preview comes before the other destinations, so with "Visualizar" ticked neither FPdf nor
// the current printer is looked at here.
void TFRSImprimirZeos::Saida(const TextJob& job)
{
    if (chkVisualizar->isChecked()) {
        TextPreviewOptions opcoes;
        opcoes.caption = QStringLiteral("QBX -  Visualização de Relatórios");
        opcoes.setupCaption = QStringLiteral("QBX - Setup");
        opcoes.rawPrinter = ImpressoraTexto;
        ShowTextJobPreview(job, opcoes, this);
        return;
    }
    QString erro;
    if (FPdf) {
        const QString arquivo = NomeArquivoPdf ? NomeArquivoPdf() : QString();
        // The save dialog returns an empty name when dismissed, which ends the output without an
        // error.
        if (arquivo.isEmpty())
            return;
        if (!TextJobSavePdf(job, arquivo, erro))
            RaiseErrorFmt(QStringLiteral("Não foi possível gravar o arquivo %s: %s"), {arquivo, erro});
        return;
    }
    const QString impressora = TextCurrentPrinter();
    if (impressora.isEmpty())
        RaiseError(QStringLiteral("Nenhuma impressora instalada."));
    // A failure is raised rather than shown here, which keeps Imprimir from closing the dialog.
    if (!TextJobPrint(job, impressora, Texto(impressora), erro))
        RaiseErrorFmt(QStringLiteral("Não foi possível imprimir em %s: %s"), {impressora, erro});
}
