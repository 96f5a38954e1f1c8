/*
 * Drives the import wizard: choose a file, look at the rows read from it, then build and write the
 * import rows. Entering a page does the work, through AssistenteActivePageChanging:
 * CarregarArquivo fills cdsDemo, and PrepararImportacao turns cdsDemo into cdsImportacao, so the
 * first must have run before the second. The Finish button writes cdsImportacao and returns to the
 * pre-processing page. The long steps run with the grid's data source detached and under a
 * Progresso window, whose step function reports a cancel by returning false.
 */
#include "uImportarPassagemTotalBus.h"

#include "DataModule.h"
#include "Exception.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyFileDlg.h"
#include "KyMessages.h"
#include "KyProgressDlg.h"
#include "KyStdCtrls.h"
#include "TotalBusLeitura.h"
#include "uLayoutPagina.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>

#include <memory>

namespace telaTotalBus {

const QString SNenhumRegistro = QStringLiteral("Nenhum registro encontrado.");
// The cause is appended to this text: the cancellation notice or the exception's own message.
const QString SRollback = QStringLiteral("Problema com a importação! Rollback executado: ");

// A progress window with Cancel over Maximo steps; the step returns false once cancelled.
class Progresso {
public:
    // The window is open for as long as the object lives, so callers put it in a block of its own
    // to close it before going on. The maximum is kept at 1 or more, even for an empty dataset.
    Progresso(const QString& Titulo, int Maximo)
    {
        m_dlg.setCaption(Titulo);
        m_dlg.setShowCancel(true);
        m_dlg.setMax(qMax(Maximo, 1));
        m_dlg.Show();
    }
    std::function<bool()> Passo()
    {
        // The function holds a pointer to this object and must not be called after it is gone.
        // Canceled is asked after the window's update, so the answer is current.
        return [this] {
            m_dlg.StepIt(false);
            m_dlg.Update(false);
            return !m_dlg.Canceled();
        };
    }

private:
    TKyProgressDlg m_dlg;
};

// Changes only the font colour. The value is read by drawn row through ViewValue and not from the
// current record, so painting need not move the dataset's cursor. Dados is captured as a pointer
// and must outlive the grid's handler.
void PintarProblemas(TKyDBGrid* Grade, TKyClientDataSet* Dados)
{
    Grade->OnGetColor = [Dados](TKyDBGrid& g, const Field&, QColor&, QColor& fonte) {
        // A negative row is no data row, so the colours stay as they are.
        if (g.DrawnRow() < 0)
            return;
        if (!Dados->ViewValue(g.DrawnRow(), Dados->FieldByName(QStringLiteral("PROBLEMA_IDENTIFICADO")))
                 .toString()
                 .isEmpty())
            fonte = QColor(Qt::red);
    };
}

} // namespace telaTotalBus

TFImportarPassagemTotalBus::TFImportarPassagemTotalBus(QWidget* AOwner) : TFBaseAss(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FImportarPassagemTotalBus"));
    setWindowTitle(QStringLiteral("Importação de passagem do TotalBus"));
    // Without a primary screen a 1024 x 768 area is assumed, which makes the window 768 x 614.
    const QRect area = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                        : QRect(0, 0, 1024, 768);
    resize(area.width() * 3 / 4, area.height() * 4 / 5);
    // The sources and datasets come first: the Criar calls dereference the datasets, and the pages
    // below take the sources for their grids.
    dtsDemo = FontePagina(this, "Demo", cdsDemo, false);
    dtsImportacao = FontePagina(this, "Importacao", cdsImportacao, false);
    totalbus::CriarDadosPreProcessamento(*cdsDemo);
    totalbus::CriarDadosImportacao(*cdsImportacao);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Importação de passagem do TotalBus",
        .Subtitle = "Informe o arquivo exportado do TotalBus e clique em Avançar.",
        .Rows = {
            {.Kind = ckGroup, .Caption = "  Fonte de dados  ", .Rows = {
                {.Kind = ckComboEdit, .Name = "edtEnderecoArquivo", .Caption = "Endereço do arquivo",
                 .OnButtonClick = EventoDe(this, &TFImportarPassagemTotalBus::edtEnderecoArquivoButtonClick),
                 .Into = &edtEnderecoArquivo},
                {.Kind = ckComboBox, .Name = "cbxSeparadorCampo", .Caption = "Separador de campos", .Width = 18,
                 .Items = {"Tabulação", "Ponto-e-vírgula"}, .Style = csDropDownList, .Default = 0,
                 .Into = &cbxSeparadorCampo},
                {.Kind = ckComboBox, .Name = "cbxSeparadorDecimal", .Caption = "Separador decimal", .Width = 18,
                 .Beside = true, .Items = {"Virgula", "Ponto"}, .Style = csDropDownList, .Default = 0,
                 .Into = &cbxSeparadorDecimal},
                {.Kind = ckCheckBox, .Name = "chkIgnorarCabecalho",
                 .Caption = "Ignorar a primeira linha do arquivo (cabeçalho das colunas)", .Default = true,
                 .Into = &chkIgnorarCabecalho},
            }},
        }});
    pagPreProcessamento = MontarPagina(this, {.Name = "pagPreProcessamento", .Title = "Pré-processamento",
        .Subtitle = "Resultado do pré-processamento", .Source = dtsDemo,
        .Rows = {
            {.Kind = ckGrid, .Name = "grdDemo", .Into = &grdDemo},
            {.Kind = ckLabel, .Name = "lblDemo", .Caption = "", .Into = &lblDemo},
        }});
    pagImportacao = MontarPagina(this, {.Name = "pagImportacao", .Title = "Importação",
        .Subtitle = "Confira os registros e clique em Importar.",
        .VisibleButtons = {K::Back, K::Finish, K::Cancel}, .EnabledButtons = {K::Back, K::Finish, K::Cancel},
        .Source = dtsImportacao,
        .Rows = {
            {.Kind = ckGrid, .Name = "grdImportacao", .Into = &grdImportacao},
            {.Kind = ckLabel, .Name = "lblImportacao", .Caption = "", .Into = &lblImportacao},
        }});
    // clang-format on
    // A path, kept as typed.
    edtEnderecoArquivo->setCodeText(false);
    // The rows come from the file alone, so neither grid lets the user edit, insert or delete
    // them.
    for (TKyDBGrid* g : {grdDemo, grdImportacao}) {
        g->setReadOnly(true);
        g->setExOptions(g->ExOptions() >> dgAllowInsert >> dgAllowDelete);
    }
    telaTotalBus::PintarProblemas(grdDemo, cdsDemo);
    telaTotalBus::PintarProblemas(grdImportacao, cdsImportacao);
    Assistente->button(K::Finish)->setText(QStringLiteral("&Importar"));
    Assistente->onFinishButtonClick = [this] { pagImportacaoFinishButtonClick(); };
    // Read once, when the screen is created, and then used both to prepare the rows and to write
    // them.
    FConfiguracao = totalbus::CarregarConfiguracaoImportacao(DM->Connection);
}

void TFImportarPassagemTotalBus::edtEnderecoArquivoButtonClick()
{
    // The path is saved before the field is cleared because it is the dialog's starting point. If
    // the dialog is cancelled, the field stays empty.
    const QString inicio = edtEnderecoArquivo->Text().trimmed();
    edtEnderecoArquivo->setText(QString());
    TKyFileDlg dlg;
    dlg.Title = QStringLiteral("Importar arquivo");
    dlg.Filter = QStringLiteral("Importar arquivo|*.*");
    dlg.FileName = inicio;
    if (!dlg.Execute())
        return;
    edtEnderecoArquivo->setText(dlg.FileName);
    DetectarSeparador();
}

void TFImportarPassagemTotalBus::DetectarSeparador()
{
    // The indexes follow the Items order of cbxSeparadorCampo: 0 is Tab and 1 is ";". Nenhum keeps
    // the user's current choice. CarregarArquivo relies on the same order when it reads the box.
    switch (totalbus::DetectarSeparador(edtEnderecoArquivo->Text().trimmed())) {
    case totalbus::TSeparadorDetectado::Tabulacao: cbxSeparadorCampo->setItemIndex(0); break;
    case totalbus::TSeparadorDetectado::PontoEVirgula: cbxSeparadorCampo->setItemIndex(1); break;
    case totalbus::TSeparadorDetectado::Nenhum: break;
    }
}

void TFImportarPassagemTotalBus::CarregarArquivo()
{
    const QString arquivo = edtEnderecoArquivo->Text().trimmed();
    if (arquivo.isEmpty())
        RaiseControlError(edtEnderecoArquivo, QStringLiteral("Informe o endereço do arquivo."));
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        RaiseControlError(edtEnderecoArquivo,
                          QStringLiteral("Não foi possível abrir o arquivo %1: %2").arg(arquivo, f.errorString()));
    const QByteArray bytes = f.readAll();
    // Detached during the load, so the grid does not follow every row appended.
    dtsDemo->setDataSet(nullptr);
    {
        // The step runs once a line, so the line ends plus one are enough: two of them in a file
        // without a final line end make three lines. A skipped header only leaves the bar a step
        // short.
        telaTotalBus::Progresso progresso(QStringLiteral("Aguarde enquanto o sistema carrega o arquivo...\r") + arquivo,
                                          int(bytes.count('\n')) + 1);
        totalbus::CarregarArquivo(
            bytes,
            {.SeparadorCampo = cbxSeparadorCampo->ItemIndex() == 1 ? QLatin1Char(';') : QLatin1Char('\t'),
             .SeparadorDecimal = cbxSeparadorDecimal->ItemIndex() == 1 ? QLatin1Char('.') : QLatin1Char(','),
             .IgnorarCabecalho = chkIgnorarCabecalho->isChecked()},
            *cdsDemo, progresso.Passo());
    }
    dtsDemo->setDataSet(cdsDemo);
    lblDemo->setText(totalbus::ResumoRegistros(*cdsDemo));
}

void TFImportarPassagemTotalBus::PrepararImportacao()
{
    dtsImportacao->setDataSet(nullptr);
    {
        // The maximum is the number of rows read from the file, as those are the input of this
        // step.
        telaTotalBus::Progresso progresso(QStringLiteral("Aguarde enquanto o sistema processa os dados..."),
                                          cdsDemo->RecordCount());
        totalbus::PrepararImportacao(DM->Connection, totalbus::ServicosDoDataModule(*DM), *cdsDemo, *cdsImportacao,
                                     FConfiguracao, progresso.Passo());
    }
    dtsImportacao->setDataSet(cdsImportacao);
    lblImportacao->setText(totalbus::ResumoRegistros(*cdsImportacao));
}

// The page being left is noted before the base class runs, and ToPage is compared after it, since
// it is passed by reference and the base may redirect it. Entering the pre-processing page reads
// the file again, also when coming back from the import page.
void TFImportarPassagemTotalBus::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    WizardPage* daPagina = Assistente->activePage();
    TFBaseAss::AssistenteActivePageChanging(ToPage);
    if (ToPage == pagPreProcessamento && daPagina != pagPreProcessamento) {
        CarregarArquivo();
        if (cdsDemo->IsEmpty())
            RaiseError(telaTotalBus::SNenhumRegistro);
    } else if (ToPage == pagImportacao && daPagina != pagImportacao) {
        // Jumping straight from the first page skips the pre-processing page, so the file is
        // loaded here. Coming from that page, the rows already shown are used.
        if (daPagina == pagMestre)
            CarregarArquivo();
        // PrepararImportacao is not reached without rows; the error is raised first.
        if (cdsDemo->IsEmpty())
            RaiseError(telaTotalBus::SNenhumRegistro);
        PrepararImportacao();
    }
}

void TFImportarPassagemTotalBus::pagImportacaoFinishButtonClick()
{
    // Active is tested first, so IsEmpty is asked only of an open dataset.
    if (!cdsImportacao->Active() || cdsImportacao->IsEmpty())
        RaiseError(telaTotalBus::SNenhumRegistro);
    if (!WarningConfirmMsg(QStringLiteral("Deseja realmente importar estes registros?")))
        return;
    totalbus::TResultadoImportacao resultado;
    dtsImportacao->setDataSet(nullptr);
    // Reattaches the grid however the method ends, including when a handler below rethrows. It is
    // declared outside the try block, so the grid stays detached until the method is left, after
    // the messages are shown.
    struct Religar {
        TKyDataSource* Fonte;
        TKyClientDataSet* Dados;
        ~Religar() { Fonte->setDataSet(Dados); }
    } religar{dtsImportacao, cdsImportacao};
    // The progress window lives inside the try block and is gone before a handler shows its
    // message. The EAbort handler stands first so that a cancel gets its own text. Both rethrow,
    // so the summary and the page change below happen only after a completed import.
    try {
        telaTotalBus::Progresso progresso(QStringLiteral("Aguarde enquanto o sistema processa os dados..."),
                                          cdsImportacao->RecordCount());
        resultado = totalbus::ImportarPassagens(DM->Connection, totalbus::ServicosDoDataModule(*DM), *cdsImportacao,
                                                FConfiguracao, progresso.Passo());
    } catch (const EAbort&) {
        InfoMsg(telaTotalBus::SRollback + QStringLiteral("Operação cancelada pelo usuário."));
        throw;
    } catch (const Exception& e) {
        InfoMsg(telaTotalBus::SRollback + e.message());
        throw;
    }
    // resultado is declared before the try block because its counts are needed here, after the
    // import has ended.
    InfoMsg(totalbus::ResumoImportacao(resultado));
    // The file read again shows what is left to import.
    Assistente->setActivePage(pagPreProcessamento);
}

TFImportarPassagemTotalBus* ExibirImportarPassagemTotalBus()
{
    return ShowForm<TFImportarPassagemTotalBus>(nullptr);
}
