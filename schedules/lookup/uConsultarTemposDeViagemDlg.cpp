/*
 * Shows the stops of one trip in a grid, with planned and typed times side by side, and prints
 * those rows as text. FormShow calls Carregar, which opens the query for Viagem_Id, so the id has
 * to be set before the dialog is shown. The query stays in qryTempos and is shared: the grid
 * displays it and MontarImpressao walks the same cursor to build the print. Imprimir chooses the
 * printer, has the job built and sends it.
 */
#include "uConsultarTemposDeViagemDlg.h"

#include "DataModule.h"
#include "Exception.h"
#include "Formats.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyDBUtils.h"
#include "KyDateTime.h"
#include "KyStrUtils.h"
#include "KyWaitDlg.h"
#include "TextPrint.h"
#include "TrechosTemposViagem.h"
#include "uEvento.h"
#include "uRSImprimirZeos.h"

#include <QScopeGuard>
#include <QVBoxLayout>

#include <functional>

namespace {

constexpr int KLinhasPagina = 66;
constexpr int KPrimeiraLinhaDados = 6;

const TextJobStyle SEstiloTempos{.hasPitch = true, .cpi = 10};
// A data row is 6 + 40 + 8 × 13 = 150 characters, which at 20 cpi takes 7.5 inches and stays
// within the 80-character rule, 8 inches wide at 10 cpi.
const TextJobStyle SCondensado{.hasPitch = true, .cpi = 20};
const TextJobStyle STitulo{.bold = true, .expanded = true};

// A null date gives empty text, so a stop without a typed time prints a blank column. The format
// yields 12 characters, exactly the width of a printed value.
QString DataHora(const Field& f)
{
    return f.IsNull() ? QString() : FormatDateTime(QStringLiteral("dd/mm  hh:nn"), f.AsDateTime());
}

} // namespace

TFrmConsultarTemposDeViagemDlg::TFrmConsultarTemposDeViagemDlg(QWidget* AOwner) : TFBaseDlg(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FrmConsultarTemposDeViagemDlg"));
    setWindowTitle(QStringLiteral("Trechos e tempos da viagem"));
    setBorderStyle(bsSizeable);
    resize(760, 480);
    pagMestre->setTitle(QStringLiteral("Trechos e tempos da viagem"));
    pagMestre->setSubtitle(QStringLiteral("Trechos e tempos previstos e realizados para os seccionamentos da viagem."));
    Assistente->button(K::Finish)->setText(QStringLiteral("&Imprimir"));
    Assistente->onFinishButtonClick = [this] { Imprimir(); };

    dtsTempos = new TKyDataSource(this);
    dtsTempos->setObjectName(QStringLiteral("dtsTempos"));
    auto* layout = new QVBoxLayout(pagMestre);
    layout->setContentsMargins(0, 0, 0, 0);
    grdTempos = new TKyDBGrid(pagMestre);
    grdTempos->setObjectName(QStringLiteral("grdTempos"));
    grdTempos->setDataSource(dtsTempos);
    grdTempos->setOptions({dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgCancelOnExit});
    grdTempos->setExOptions({dgCurrentRowColor, dgZebraColor});
    layout->addWidget(grdTempos);
    setActiveControl(grdTempos);
}

// The left joins keep a stop that has no transit entry or boarding, with nulls in those columns.
// The real stop time is taken between full timestamps, so it holds across midnight: arrival at
// 23:50 and departure at 00:10 the next day give 20 minutes.
void TFrmConsultarTemposDeViagemDlg::Carregar()
{
    // The source is detached first because assigning qryTempos destroys the previous query, which
    // the grid would otherwise still point to on a reload.
    dtsTempos->setDataSet(nullptr);
    // The planned times come from the one stops-and-times query; the entry and the boarding
    // control are the stop's, the boarding situation its newest row.
    qryTempos = KyOpenQuery(DM->ConnectionLeitura, QStringLiteral(R"(
        SELECT T.Codigo, T.Nome, T.TempoTotal, T.FusoChegada, T.Chegada AS ChegadaLocal,
               T.Parada AS TempoParada, T.FusoSaida, T.Saida AS SaidaLocal,
               TIMESTAMP(CarroTransito.DataChegada, CarroTransito.HoraChegada) AS DataHoraChegada,
               TIMESTAMP(CarroTransito.DataSaida, CarroTransito.HoraSaida) AS DataHoraSaida,
               TIMESTAMPDIFF(MINUTE, TIMESTAMP(CarroTransito.DataChegada, CarroTransito.HoraChegada),
                             TIMESTAMP(CarroTransito.DataSaida, CarroTransito.HoraSaida)) AS TempoParadaCarro,
               CASE WHEN CarroTransito.Id IS NULL THEN NULL WHEN CarroTransito.Importado = 1 THEN 'Sim'
                    ELSE 'Não' END AS Importado,
               Embarque.DataHoraAbertura, Embarque.DataHoraFechamento,
               Abriu.Nome AS UsuarioAbriu_Nome, Fechou.Nome AS UsuarioFechou_Nome,
               EmbarqueSituacao.Situacao AS situacao, Embarque.Tipo
          FROM ()") + TrechosTemposViagemSql() + QStringLiteral(R"() AS T
          LEFT JOIN CarroTransito ON CarroTransito.ViagemItem_Id = T.ItemId
          LEFT JOIN Embarque ON Embarque.Viagem_Id = :Viagem_Id AND Embarque.agencia_id = T.Secc_Id
          LEFT JOIN Usuarios AS Abriu ON Abriu.IdUser = Embarque.UsuarioAbertura_Id
          LEFT JOIN Usuarios AS Fechou ON Fechou.IdUser = Embarque.UsuarioFechamento_Id
          LEFT JOIN EmbarqueSituacao
            ON EmbarqueSituacao.Id = (SELECT MAX(Atual.Id) FROM EmbarqueSituacao AS Atual
                                       WHERE Atual.Embarque_Id = Embarque.Id)
         WHERE T.Ativa = 1
         ORDER BY T.Ordem, T.ItemId)"),
                            {{"Viagem_Id", Viagem_Id}});
    TKyZReadOnlyQuery& q = *qryTempos;
    struct Coluna {
        const char* campo;
        const char* rotulo;
        int largura;
        const char* formato;
    };
    for (const Coluna& c : std::initializer_list<Coluna>{
             {"Codigo", "Código", 6, ""},
             {"Nome", "Nome", 25, ""},
             {"TempoTotal", "Tempo total", 6, ""},
             {"FusoChegada", "Fuso chegada", 6, ""},
             {"ChegadaLocal", "Chegada", 12, "dd/mm  hh:nn"},
             {"TempoParada", "Parada", 6, ""},
             {"FusoSaida", "Fuso saída", 6, ""},
             {"SaidaLocal", "Saída", 12, "dd/mm  hh:nn"},
             {"DataHoraChegada", "Chegada real", 12, "dd/mm  hh:nn"},
             {"DataHoraSaida", "Saída real", 12, "dd/mm  hh:nn"},
             {"TempoParadaCarro", "Parada real", 8, ""},
             {"Importado", "Importado", 8, ""},
             {"DataHoraAbertura", "Abertura embarque", 12, "dd/mm  hh:nn"},
             {"DataHoraFechamento", "Fechamento embarque", 12, "dd/mm  hh:nn"},
             {"UsuarioAbriu_Nome", "Responsável abertura", 30, ""},
             {"UsuarioFechou_Nome", "Responsável fechamento", 30, ""},
             {"situacao", "Situação do embarque", 25, ""},
             {"Tipo", "Tipo de operação", 10, ""},
         })
        SetFieldDisplay(q, QLatin1String(c.campo), QString::fromUtf8(c.rotulo), c.largura,
                        QString::fromLatin1(c.formato));
    TEvento& evento = GetEvento();
    // The handlers change only the displayed text. The fields keep their integers, which
    // MontarImpressao reads and formats itself.
    for (const char* m : {"TempoTotal", "TempoParada", "TempoParadaCarro"})
        q.FieldByName(QLatin1String(m)).OnGetText = std::bind_front(&TEvento::MinutoGetText, &evento);
    for (const char* f : {"FusoChegada", "FusoSaida"})
        q.FieldByName(QLatin1String(f)).OnGetText = std::bind_front(&TEvento::FusoGetText, &evento);
    // Attached last, so the grid meets the query with its labels, widths and text handlers already
    // in place.
    dtsTempos->setDataSet(&q);
}

void TFrmConsultarTemposDeViagemDlg::FormShow()
{
    TFBaseDlg::FormShow();
    Carregar();
}

// Needs the query opened by Carregar. It prints fewer columns than the grid shows: the real stop
// time, the import flag and the boarding data are left out.
void TFrmConsultarTemposDeViagemDlg::MontarImpressao(TextJob& Job)
{
    TextJobSettings ajustes;
    ajustes.lines = KLinhasPagina;
    ajustes.linesPerInch = 6;
    ajustes.title = QStringLiteral("Trechos e tempos da viagem");
    // The text becomes a QString before padding so that widths count characters, not bytes:
    // "Saída" is five characters but six bytes in UTF-8.
    const auto pedaco = [](const char* t, int largura) { return PadRight(QString::fromUtf8(t), largura); };
    QString cabecalho = pedaco("Código ", 6) + pedaco("| Nome ", 40);
    for (const char* t : {"| Tempo total ", "| Fuso chegada ", "| Chegada ", "| Parada ", "| Fuso saída ", "| Saída ",
                          "| Chegada real ", "| Saída real "})
        cabecalho += pedaco(t, 13);
    // Shared by the loop, which advances it, and the page callback, which sets it back to the
    // first data line.
    int linha = KPrimeiraLinhaDados;
    // Set before the job is opened, so the hook is in place from the first page on.
    Job.onNewPage = [&](int) {
        const QString regua = ReplicateChar(QLatin1Char('='), 80);
        Job.print(1, 1, regua, SEstiloTempos);
        Job.print(2, 1, QStringLiteral("TRECHOS E TEMPOS DA VIAGEM"), STitulo);
        Job.print(3, 1, regua, SEstiloTempos);
        Job.print(4, 1, cabecalho, SCondensado);
        Job.print(5, 1, regua, SEstiloTempos);
        linha = KPrimeiraLinhaDados;
    };
    // The callback refers to locals of this method, while the job belongs to the caller and lives
    // on. The guard clears it on every way out, exceptions included.
    auto esquecer = qScopeGuard([&Job] { Job.onNewPage = nullptr; });
    Job.open(ajustes);

    TKyZReadOnlyQuery& q = *qryTempos;
    // One space plus 12 characters gives 13 columns, the width of each time heading.
    const auto valor = [](const QString& t) { return QStringLiteral(" ") + PadRight(t, 12); };
    const auto campo = [&q](const char* n) -> const Field& { return q.FieldByName(QLatin1String(n)); };
    for (q.First(); !q.Eof(); q.Next()) {
        if (linha > KLinhasPagina)
            Job.newPage();
        const QString texto =
            PadRight(campo("Codigo").AsString(), 6) + PadRight(campo("Nome").AsString(), 40)
            + valor(MinutesToText(campo("TempoTotal").AsInteger()))
            + valor(TimeZoneToText(campo("FusoChegada").AsInteger())) + valor(DataHora(campo("ChegadaLocal")))
            + valor(MinutesToText(campo("TempoParada").AsInteger()))
            + valor(TimeZoneToText(campo("FusoSaida").AsInteger())) + valor(DataHora(campo("SaidaLocal")))
            + valor(DataHora(campo("DataHoraChegada"))) + valor(DataHora(campo("DataHoraSaida")));
        Job.print(linha++, 1, texto, SCondensado);
    }
    // The loop moved the cursor the grid shows; this puts it back on the first stop.
    q.First();
    Job.finish();
}

// Cancelling the printer setup raises an error, whereas an empty printer name just returns without
// printing.
void TFrmConsultarTemposDeViagemDlg::Imprimir()
{
    if (!TextPrinterSetup(QStringLiteral("Configurar impressora"), this))
        RaiseError(QStringLiteral("Impressão cancelada pelo usuário..."));
    const QString impressora = TextCurrentPrinter();
    if (impressora.isEmpty())
        return;
    TextJob job;
    QString erro;
    {
        // Lives in its own block, so the wait dialog goes away when the block is left, also when a
        // print error is raised.
        TKyWaitDlg espera;
        espera.Show(QStringLiteral("Imprimindo..."));
        MontarImpressao(job);
        // Either test is enough; the model name has to match exactly, including case.
        const bool bruto = TextPrinterModel(impressora) == QLatin1String("EPSON") || RsImpressoraTexto(impressora);
        if (!TextJobPrint(job, impressora, bruto, erro))
            RaiseError(erro);
    }
}

void AbrirConsultarTemposDeViagem(int Viagem_Id)
{
    // The id is assigned between creation and ShowModal because the load happens while the form is
    // being shown.
    std::unique_ptr<TFrmConsultarTemposDeViagemDlg> dlg(CreateForm<TFrmConsultarTemposDeViagemDlg>());
    dlg->Viagem_Id = Viagem_Id;
    dlg->ShowModal();
}
