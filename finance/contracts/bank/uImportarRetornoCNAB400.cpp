/*
 * Wizard that loads a bank's return file, shows its records and runs the import, for bank 237 or
 * bank 097 according to FBanco. Montar builds a page for choosing the file and a page with the
 * header fields and the grid. Moving from the first to the second calls Carregar, which fills
 * FArquivo through LerRetorno; Finish calls Importar, which passes the same FArquivo to
 * ImportarRetorno. MostrarArquivo copies FArquivo to the screen after either step, so the dataset
 * is just a view of it and edits belong in FArquivo.
 */
#include "uImportarRetornoCNAB400.h"

#include "DataModule.h"
#include "DateTime.h"
#include "KyCodePage.h"
#include "KyDBClient.h"
#include "KyDB.h"
#include "KyDBGrid.h"
#include "KyFileDlg.h"
#include "KyMessages.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KyWaitDlg.h"
#include "uCadContaReceber.h"
#include "uLayoutPagina.h"

#include <QFile>

namespace {

// Each colour serves both the grid rows and the legend that explains them, so the two cannot drift
// apart.
const QColor CorProblema(Qt::red);
const QColor CorRecebido(Qt::blue);
const QColor CorInclusao(0, 128, 0);

QString titulo(TBancoRetorno Banco)
{
    return Banco == TBancoRetorno::Bradesco
               ? QStringLiteral(
                   "Processamento e importação de arquivo de retorno eletrônico - EXCLUSIVO BRADESCO CNAB400")
               : QStringLiteral(
                   "Processamento e importação de arquivo de retorno eletrônico - EXCLUSIVO CREDISIS CNAB400");
}

// A null date becomes an empty text, as for a header that was not read as far as its dates.
QString textoData(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// A null date becomes a null value, so the cell stays blank; the rows of bank 097 that are not
// payments have no credit date.
Variant campoData(const QDate& d)
{
    return d.isValid() ? Variant(TDateTime::fromQDate(d)) : Variant::null();
}

} // namespace

// Opens the form for bank 237. The object name is set after the delegated constructor has built
// the pages.
TFImportarRetornoCNAB400::TFImportarRetornoCNAB400(QWidget* AOwner)
    : TFImportarRetornoCNAB400(AOwner, TBancoRetorno::Bradesco)
{
    setObjectName(QStringLiteral("FImportarRetornoCNAB400"));
}

// FBanco has to be set before Montar runs, because the fields, the labels and the titles all
// depend on it.
TFImportarRetornoCNAB400::TFImportarRetornoCNAB400(QWidget* AOwner, TBancoRetorno Banco)
    : TFBaseAssMap(AOwner), FBanco(Banco)
{
    Montar();
}

TFImportarRetornoCNAB400::~TFImportarRetornoCNAB400() = default;

// Builds in a fixed order: the first page, the dataset with its fields, then the page whose grid
// shows that dataset. Controls that exist for one bank only are created under the same test of the
// bank that MostrarArquivo uses before it writes to them.
void TFImportarRetornoCNAB400::Montar()
{
    using K = TKyJvWizardButtonKind;
    const bool bradesco = FBanco == TBancoRetorno::Bradesco;
    setWindowTitle(titulo(FBanco));
    resize(980, 600);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal", .Subtitle = nullptr, .Rows = {
        {.Kind = ckGroup, .Name = "grpFonte", .Caption = "  Fonte de dados  ", .Rows = {
            {.Kind = ckComboEdit, .Name = "edtArquivo", .Caption = "Endereço do arquivo",
             .OnButtonClick = [this](QObject*) { btnArquivoClick(); }, .Into = &edtArquivo},
        }},
    }});
    // clang-format on
    // A path, kept as typed.
    edtArquivo->setCodeText(false);
    pagMestre->setSubtitle(titulo(FBanco));

    dtsTitulos = FontePagina(this, "Titulos", cdsTitulos, false);
    // MostrarArquivo fills the records by position, so a column added, removed or moved here needs
    // the same change there. For bank 097 some names differ from the source: DataMov shows
    // DataOcorrencia, ValorRecebido shows ValorPago, and the column headed "Valor pago" shows
    // ValorLancamento. The hidden columns carry what the colours and the double click need.
    if (bradesco)
        FCampos =
            std::vector<TKyCampoMemoria>({{"Empresa_Codigo", ftInteger, 0, "Empresa", 7, coSomenteLeitura},
                                          {"NossoNumero", ftString, 20, "Nosso número", 12, coSomenteLeitura},
                                          {"Numero", ftString, 12, "Título", 10, coSomenteLeitura},
                                          {"DataOc", ftDate, 0, "Ocorrência", 10, coSomenteLeitura},
                                          {"DataVencto", ftDate, 0, "Vencimento", 10, coSomenteLeitura},
                                          {"Valor", ftCurrency, 0, "Valor", 12, coSomenteLeitura},
                                          {"ValorPago", ftCurrency, 0, "Valor pago", 12, coSomenteLeitura},
                                          {"DespesasCobranca", ftCurrency, 0, "Tarifa bancária", 12, coSomenteLeitura},
                                          {"JurosMora", ftCurrency, 0, "Juros de mora", 12, coSomenteLeitura},
                                          {"Mensagem", ftString, 100, "Mensagem", 35, coSomenteLeitura},
                                          {"ContaReceber_Id", ftInteger, 0, nullptr, 0, coOculto | coSomenteLeitura},
                                          {"BaixouQBX", ftSmallint, 0, nullptr, 0, coOculto | coSomenteLeitura},
                                          {"Ocorrencia", ftSmallint, 0, nullptr, 0, coOculto | coSomenteLeitura}});
    else
        FCampos = std::vector<TKyCampoMemoria>(
            {{"Empresa_Codigo", ftInteger, 0, nullptr, 0, coOculto | coSomenteLeitura},
             {"ContaReceber_Id", ftInteger, 0, nullptr, 0, coOculto | coSomenteLeitura},
             {"ContaReceber_Numero", ftString, 10, "Título", 10, coSomenteLeitura},
             {"Numero", ftString, 25, nullptr, 0, coOculto | coSomenteLeitura},
             {"NossoNumero", ftString, 20, "Nosso número", 12, coSomenteLeitura},
             {"DataMov", ftDate, 0, "Emissão", 10, coSomenteLeitura},
             {"DataVencto", ftDate, 0, "Vencimento", 10, coSomenteLeitura},
             {"ValorTitulo", ftCurrency, 0, "Valor do título", 12, coSomenteLeitura},
             {"DataCredito", ftDate, 0, "Pagamento", 10, coSomenteLeitura},
             {"Abatimento", ftCurrency, 0, "Abatimentos", 11, coSomenteLeitura},
             {"Desconto", ftCurrency, 0, "Descontos", 11, coSomenteLeitura},
             {"ValorRecebido", ftCurrency, 0, "Valor recebido", 12, coSomenteLeitura},
             {"JurosMora", ftCurrency, 0, "Juros de mora", 12, coSomenteLeitura},
             {"OutrosRecebimentos", ftCurrency, 0, "Outros recebidos", 12, coSomenteLeitura},
             {"AbatimentoNaoAprov", ftCurrency, 0, "Outros abatimentos", 12, coSomenteLeitura},
             {"ValorLancamento", ftCurrency, 0, "Valor pago", 12, coSomenteLeitura},
             {"TipoLancamento", ftString, 2, nullptr, 0, coOculto | coSomenteLeitura},
             {"Mensagem", ftString, 100, "Mensagem", 35, coSomenteLeitura},
             {"BaixouQBX", ftSmallint, 0, nullptr, 0, coOculto | coSomenteLeitura},
             {"Ocorrencia", ftSmallint, 0, nullptr, 0, coOculto | coSomenteLeitura}});
    // Creates the dataset without records, so its fields exist before the grid is built on it.
    Criar({});

    // Describes one read-only edit and the member that receives it. Passing false as the last
    // argument starts a new line of fields; by default the edit goes beside the one before.
    const auto leitura = [](const char* nome, const char* rotulo, int largura, TKyEdit** membro, bool ao_lado = true) {
        return LinhaLeitura({.Name = nome, .Caption = rotulo, .Width = largura, .Beside = ao_lado, .Into = membro});
    };
    std::vector<TKyLayoutRow> identificacao = {
        leitura("edtTipo", "Tipo", 9, &edtTipo, false),
        leitura("edtServico", "Serviço", 16, &edtServico),
        leitura("edtNumEmpresa", "Nº da empresa", 20, &edtNumEmpresa),
        leitura("edtNomeEmpresa", "Nome da empresa", 30, &edtNomeEmpresa),
        leitura("edtNumBanco", "Nº do banco", 10, &edtNumBanco, false),
        leitura("edtNomeBanco", "Nome do banco", 16, &edtNomeBanco),
        leitura("edtDataArquivo", "Data do arquivo", 13, &edtDataArquivo),
        leitura("edtDensidade", "Densidade", 10, &edtDensidade),
        leitura("edtNumAviso", "Nº do aviso", 10, &edtNumAviso),
    };
    // Bank 097 gives a credit date in each payment instead, shown in a column of the grid.
    if (bradesco)
        identificacao.push_back(leitura("edtDataCredito", "Data do crédito", 13, &edtDataCredito));
    std::vector<TKyLayoutRow> linhas = {
        {.Kind = ckGroup, .Name = "grpIdentificacao", .Caption = "  Identificação do arquivo  ", .Rows = identificacao},
        {.Kind = ckGrid, .Name = "grdTitulos", .Into = &grdTitulos},
    };
    // These totals come from the trailer, which is read for bank 237 only.
    if (bradesco)
        for (TKyLayoutRow r : {leitura("edtQtdCobranca", "Qtd. em cobrança", 14, &edtQtdCobranca, false),
                               leitura("edtTotalCobranca", "Total em cobrança", 16, &edtTotalCobranca),
                               leitura("edtQtdLiquidados", "Qtd. de liquidados", 14, &edtQtdLiquidados),
                               leitura("edtTotalLiquidados", "Total de liquidados", 16, &edtTotalLiquidados)})
            linhas.push_back(r);
    linhas.push_back(
        {.Kind = ckLabel, .Name = "lblProblema", .Caption = "Problema identificado", .Into = &lblProblema});
    // Only the rows of bank 097 use these two colours. For bank 237 the labels are not created,
    // which is why the loop that colours the legends tests each pointer.
    if (!bradesco) {
        linhas.push_back({.Kind = ckLabel,
                          .Name = "lblRecebido",
                          .Caption = "Título já recebido",
                          .Beside = true,
                          .Into = &lblRecebido});
        linhas.push_back({.Kind = ckLabel,
                          .Name = "lblInclusao",
                          .Caption = "Confirmação de inclusão",
                          .Beside = true,
                          .Into = &lblInclusao});
    }
    pagTitulos = MontarPagina(this, {.Name = "pagTitulos",
                                     .Title = "Títulos",
                                     .Subtitle = "Detalhes dos títulos contídos no arquivo eletrônico.",
                                     .VisibleButtons = {K::Back, K::Finish, K::Cancel},
                                     .EnabledButtons = {K::Back, K::Finish, K::Cancel},
                                     .Source = dtsTitulos,
                                     .Rows = linhas});
    grdTitulos->setReadOnly(true);
    // The legends in the colours of the rows they stand for.
    for (const auto& [legenda, cor] : {std::pair{lblProblema, CorProblema}, std::pair{lblRecebido, CorRecebido},
                                       std::pair{lblInclusao, CorInclusao}})
        if (legenda)
            legenda->setStyleSheet(QStringLiteral("color: %1;").arg(cor.name()));
    // Colours the font of a row by its verdict. A row without a message keeps the grid's own
    // colour: it is ready, or was settled in this run.
    FEventos.Ligar(grdTitulos->OnGetColor, [this](TKyDBGrid& g, const Field&, QColor&, QColor& fonte) {
        if (g.DrawnRow() < 0)
            return;
        if (cdsTitulos->ViewValue(g.DrawnRow(), cdsTitulos->FieldByName(QStringLiteral("Mensagem")))
                .toString()
                .isEmpty())
            return;
        using O = TTituloRetorno::TOcorrencia;
        // Both values are taken from the row being drawn, not from the current record, which is
        // another row for most of the painting. The number is the enum value that MostrarArquivo
        // stored.
        const auto o =
            O(cdsTitulos->ViewValue(g.DrawnRow(), cdsTitulos->FieldByName(QStringLiteral("Ocorrencia"))).toInt());
        // For bank 237 a title already received is shown in the problem colour too, since that
        // page has a single legend.
        const bool credisis = FBanco == TBancoRetorno::Credisis;
        fonte = credisis && o == O::JaRecebido            ? CorRecebido
                : credisis && o == O::ConfirmacaoInclusao ? CorInclusao
                                                          : CorProblema;
    });
    FEventos.Ligar(grdTitulos, &TDBGrid::OnDblClick, [this](TDBGrid&) { grdTitulosDblClick(); });
    // The flag is set before the call, so the wizard's own finish stays held back even when
    // Importar raises an error or the user declines. Importar decides which page follows.
    pagTitulos->onFinishButtonClick = [this](bool& parar) {
        parar = true;
        Importar();
    };
}

void TFImportarRetornoCNAB400::btnArquivoClick()
{
    // The dialog starts from the path already typed. When it is cancelled, the edit keeps its
    // text.
    QString arquivo = edtArquivo->Text().trimmed();
    if (SelectOpenFile(arquivo, windowTitle(), QStringLiteral("Importar arquivo de retorno|*.*")))
        edtArquivo->setText(arquivo);
}

void TFImportarRetornoCNAB400::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // Only the step forward from the first page loads the file; going back does not read it again.
    if (ToPage == pagTitulos && Assistente->activePage() == pagMestre) {
        if (edtArquivo->Text().trimmed().isEmpty())
            btnArquivoClick();
        // Tested a second time because the dialog may have been cancelled. Pointing ToPage at the
        // first page keeps the user there, and the base class is not called for a move that does
        // not happen.
        if (edtArquivo->Text().trimmed().isEmpty()) {
            ToPage = pagMestre;
            return;
        }
        // An error or a cancellation in here leaves before the base class handles the change of
        // page.
        Carregar();
    }
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
}

// Reads the chosen file again from disk each time and replaces FArquivo; Importar also uses it to
// refresh the rows of bank 237 after an import.
void TFImportarRetornoCNAB400::Carregar()
{
    const QString nome = edtArquivo->Text().trimmed();
    QFile f(nome);
    if (!f.open(QIODevice::ReadOnly))
        RaiseError(QStringLiteral("Não foi possível abrir o arquivo %1: %2").arg(nome, f.errorString()));
    // In Windows-1252 one byte is one character, so the positions of the layout hold after
    // decoding. Both kinds of line break are accepted: "A\r\nB\n" gives "A", "B" and an empty last
    // piece, which LerRetorno skips.
    const QStringList linhas =
        Win1252ToString(f.readAll()).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'));
    TKyWaitDlg espera;
    espera.setShowCancel(true);
    espera.Show(QStringLiteral("Aguarde enquanto o sistema carrega o arquivo...\r%1").arg(nome));
    // The wait dialog is refreshed before each line, and a cancelled dialog makes LerRetorno stop
    // with EAbort.
    try {
        LerRetorno(DM->Connection, FBanco, linhas, FArquivo, [&](int, int) {
            espera.Update(false);
            return !espera.Canceled();
        });
    } catch (...) {
        // By the time the error arrives here LerRetorno has already handed over the rows it had
        // read, so the user sees how far it got together with the message.
        MostrarArquivo();
        throw;
    }
    MostrarArquivo();
}

// Rewrites all the header fields and all the records from FArquivo. With an empty FArquivo it
// clears the page, which is how Importar resets the form.
void TFImportarRetornoCNAB400::MostrarArquivo()
{
    const THeaderRetorno& h = FArquivo.Header;
    edtTipo->setText(h.Tipo);
    edtServico->setText(h.Servico);
    // Without the bank's number no header was read that far, and the field stays blank instead of
    // showing a 0 that is not in the file. The other two numbers follow the same rule.
    edtNumEmpresa->setText(h.NumBanco.isEmpty() ? QString() : QString::number(h.NumEmpresa));
    edtNomeEmpresa->setText(h.NomeEmpresa);
    edtNumBanco->setText(h.NumBanco);
    edtNomeBanco->setText(h.NomeBanco);
    edtDataArquivo->setText(textoData(h.DataArquivo));
    edtDensidade->setText(h.NumBanco.isEmpty() ? QString() : QString::number(h.Densidade));
    edtNumAviso->setText(h.NumBanco.isEmpty() ? QString() : QString::number(h.NumAviso));
    const bool bradesco = FBanco == TBancoRetorno::Bradesco;
    if (bradesco) {
        edtDataCredito->setText(textoData(h.DataCredito));
        // Lido separates totals that are zero, shown as 0 and 0,00, from a trailer that was not
        // read, shown as blanks.
        const TTrailerRetorno& t = FArquivo.Trailer;
        edtQtdCobranca->setText(t.Lido ? QString::number(t.QtdCobranca) : QString());
        edtTotalCobranca->setText(t.Lido ? t.TotalCobranca.toFixed(2, QLatin1Char(',')) : QString());
        edtQtdLiquidados->setText(t.Lido ? QString::number(t.QtdLiquidados) : QString());
        edtTotalLiquidados->setText(t.Lido ? t.TotalLiquidados.toFixed(2, QLatin1Char(',')) : QString());
    }
    // Each record lists its values in the order of FCampos for the same bank, thirteen for bank
    // 237 and twenty for bank 097.
    std::vector<std::vector<Variant>> registros;
    registros.reserve(std::size_t(FArquivo.Titulos.size()));
    for (const TTituloRetorno& t : FArquivo.Titulos) {
        const Variant empresa = t.Empresa_Codigo.isEmpty() ? Variant::null() : Variant(t.Empresa_Codigo.toInt());
        // An id of 0 means that no single title was found. It becomes null, which
        // grdTitulosDblClick takes as nothing to open.
        const Variant id = t.ContaReceber_Id ? Variant(t.ContaReceber_Id) : Variant::null();
        const Variant baixou(t.BaixouQBX ? 1 : 0);
        const Variant ocorrencia(int(t.Ocorrencia));
        if (bradesco)
            registros.push_back({empresa, Variant(t.NossoNumero.trimmed()), Variant(t.Numero.trimmed()),
                                 campoData(t.DataOcorrencia), campoData(t.DataVencto), Variant(t.ValorTitulo),
                                 Variant(t.ValorPago), Variant(t.DespesasCobranca), Variant(t.JurosMora),
                                 Variant(t.Mensagem), id, baixou, ocorrencia});
        else
            registros.push_back({empresa,
                                 id,
                                 Variant(t.ContaReceber_Numero),
                                 Variant(t.Numero.trimmed()),
                                 Variant(t.NossoNumero.trimmed()),
                                 campoData(t.DataOcorrencia),
                                 campoData(t.DataVencto),
                                 Variant(t.ValorTitulo),
                                 campoData(t.DataCredito),
                                 Variant(t.Abatimento),
                                 Variant(t.Desconto),
                                 Variant(t.ValorPago),
                                 Variant(t.JurosMora),
                                 Variant(t.OutrosRecebimentos),
                                 Variant(t.AbatimentoNaoAprov),
                                 Variant(t.ValorLancamento),
                                 Variant(t.TipoLancamento),
                                 Variant(t.Mensagem),
                                 baixou,
                                 ocorrencia});
    }
    // The records are moved, not copied, and registros is not used after this.
    Criar(std::move(registros));
}

// Replaces the whole content of the dataset; the records must match FCampos in number and order of
// values. It serves the empty start in Montar as well as each display of a file.
void TFImportarRetornoCNAB400::Criar(std::vector<std::vector<Variant>> Registros)
{
    cdsTitulos->Criar(FCampos, std::move(Registros));
    // Goes by type and not by name, so an amount column added to FCampos gets its two decimals
    // without a change here. It is repeated after each creation, as the formats are not part of
    // FCampos.
    for (int i = 0; i < cdsTitulos->FieldCount(); ++i)
        if (cdsTitulos->FieldAt(i).DataType() == ftCurrency)
            cdsTitulos->FieldAt(i).setDisplayFormat(QStringLiteral("#,##0.00"));
    cdsTitulos->First();
}

// Runs the import of the rows in memory, not of the file on disk, and then reports. It changes
// both databases, so nothing starts before the user confirms.
void TFImportarRetornoCNAB400::Importar()
{
    if (FArquivo.Titulos.isEmpty())
        RaiseError(QStringLiteral("Nenhum registro encontrado."));
    const bool bradesco = FBanco == TBancoRetorno::Bradesco;
    if (!WarningConfirmMsg(bradesco ? QStringLiteral("Deseja realizar a importação e recebimento dos títulos agora?")
                                    : QStringLiteral("Deseja realizar a importação para atualização e recebimento dos "
                                                     "títulos agora?")))
        return;
    TResultadoRetorno r;
    {
        // The block ends the wait dialog before any message is shown. The callback runs between
        // the two systems, once the local settlement is finished, and changes the text
        // accordingly.
        TKyWaitDlg espera;
        espera.Show(QStringLiteral("Aguarde enquanto o sistema processa os dados..."));
        r = ImportarRetorno(*DM, FBanco, FArquivo, GetSession().GetAsString(QStringLiteral("Usuario_Nome")), [&] {
            espera.setMsg(QStringLiteral("Aguarde enquanto o sistema atualiza os dados no financeiro..."));
            espera.Update(false);
        });
    }
    // Shown before the messages, so the grid behind them already has the answers that
    // BaixarRetorno left in the rows.
    MostrarArquivo();
    QString falhas;
    // One line for each title settled here but refused by the finance system, with a note when the
    // log could not take it either.
    for (const TFalhaFinanceiro& f : r.Falhas)
        falhas += QStringLiteral("\r%1: %2").arg(f.Titulo, f.Mensagem)
                  + (f.Registrada ? QString() : QStringLiteral(" (não registrado no log do sistema)"));
    if (!falhas.isEmpty())
        falhas = QStringLiteral("\r\rTítulos baixados que o financeiro não aceitou:") + falhas;
    // Can happen with titles settled: if three are settled and the finance system refuses all
    // three, the count is 0 and the message lists three failures. The form then stays on its rows.
    if (r.Processados == 0) {
        InfoMsg(QStringLiteral("Nenhum registro foi gerado nesta operação.") + falhas);
        return;
    }
    InfoMsg(QStringLiteral("Operação concluída com sucesso.") + falhas);
    // For bank 237 the file is read again, so the titles just settled appear as already received.
    // For bank 097 the form is emptied and goes back to the first page, ready for another file.
    if (bradesco) {
        Carregar();
        return;
    }
    // FArquivo is emptied before the display is refreshed, or the old rows would stay on the page
    // and could be imported again.
    FArquivo = {};
    MostrarArquivo();
    edtArquivo->setText(QString());
    Assistente->setActivePage(pagMestre);
    edtArquivo->setFocus();
}

void TFImportarRetornoCNAB400::grdTitulosDblClick()
{
    // Rows without a single matching title have a null id, so there is no record to open.
    if (cdsTitulos->IsEmpty() || cdsTitulos->FieldByName(QStringLiteral("ContaReceber_Id")).IsNull())
        return;
    TFCadContaReceber::ClassExibir(
        QStringLiteral("ContaReceber.Id = ")
            + QString::number(cdsTitulos->FieldByName(QStringLiteral("ContaReceber_Id")).AsInteger()),
        false);
}

// The same form for bank 097. Only the bank passed on and the object name differ; the base class
// makes all the other distinctions through FBanco.
TFImportarRetornoCNAB400Credisis::TFImportarRetornoCNAB400Credisis(QWidget* AOwner)
    : TFImportarRetornoCNAB400(AOwner, TBancoRetorno::Credisis)
{
    setObjectName(QStringLiteral("FImportarRetornoCNAB400Credisis"));
}

// No bank is passed: the class given to ShowForm decides it through its constructor, which is why
// each bank has a class and a function of its own.
TFImportarRetornoCNAB400* ExibirImportarRetornoCNAB400()
{
    return ShowForm<TFImportarRetornoCNAB400>(nullptr);
}

TFImportarRetornoCNAB400Credisis* ExibirImportarRetornoCNAB400Credisis()
{
    return ShowForm<TFImportarRetornoCNAB400Credisis>(nullptr);
}
