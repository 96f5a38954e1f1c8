/*
 * Runs a two-page query held in memory: stretches are gathered in cdsTrecho, and leaving the first
 * page prices them into cdsTarifa. Novo shows the schedule lookup, has MontarTrecho find the ids
 * and kilometres for the two codes, and appends a row. pagMestreExitPage copies the rows in order,
 * prices the route in a single call and rebuilds the tariff list, matching results to stretches by
 * position. The lookup dialog is created once and shared by all calls of Novo, which therefore
 * sets it up again each time.
 */
#include "uConsTarifaEncomenda.h"

#include "DataModule.h"
#include "EncomendaTarifa.h"
#include "Formats.h"
#include "Exception.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyExtCtrls.h"
#include "KyMessages.h"
#include "KyStdCtrls.h"
#include "KywwDBNavigator.h"
#include "uConsHorarioDlg.h"
#include "uLayoutPagina.h"

#include <QHBoxLayout>
#include <QSplitter>
#include <QStyle>

namespace {

const QString SNenhumRegistro = QStringLiteral("Nenhum registro disponível para esta operação.");
const QString SLimpar = QStringLiteral("Deseja limpar todas as consultas?");
const QString SFormatoKm = QStringLiteral("#,##0.0");
const QString SFormatoTarifa = QStringLiteral("#,##0.00");

// A text cut to the field's size, as the lists keep them.
void Gravar(TKyClientDataSet& DS, const char* Campo, const Variant& Valor)
{
    // Only text fields with a declared size are cut: a 40-character name going into a field of 32
    // loses its last 8, while numbers pass unchanged. ForceValue is used because the columns of
    // both lists are declared read-only.
    Field& f = DS.FieldByName(QLatin1String(Campo));
    if (f.DataType() == ftString && f.Size() > 0)
        DS.ForceValue(f, Variant(Valor.toString().left(f.Size())));
    else
        DS.ForceValue(f, Valor);
}

} // namespace

TFConsTarifaEncomenda::TFConsTarifaEncomenda(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FConsTarifaEncomenda"));
    setWindowTitle(QStringLiteral("Consultar tarifa encomendas express"));
    setBorderIcons(biSystemMenu | biMinimize);
    setMinimumSize(720, 420);

    cdsTrecho = new TKyClientDataSet(this);
    cdsTrecho->setObjectName(QStringLiteral("cdsTrecho"));
    // The two ids are hidden from the grid but have to be kept, because the pricing works from
    // them and not from the codes.
    cdsTrecho->Criar({{"Seccionamento_Id_Inicial", ftInteger, 0, "Id", 5, coOculto | coSomenteLeitura},
                      {"SeccionamentoInicial_Codigo", ftString, 4, "Codigo", 6, coSomenteLeitura},
                      {"SeccionamentoInicial_Nome", ftString, 32, "Origem", 30, coSomenteLeitura},
                      {"Seccionamento_Id_Final", ftInteger, 0, "Id", 5, coOculto | coSomenteLeitura},
                      {"SeccionamentoFinal_Codigo", ftString, 4, "Codigo", 6, coSomenteLeitura},
                      {"SeccionamentoFinal_Nome", ftString, 32, "Destino", 30, coSomenteLeitura},
                      {"KmTrecho", ftCurrency, 0, "Km", 8, coSomenteLeitura}});
    cdsTrecho->FieldByName("KmTrecho").setDisplayFormat(SFormatoKm);
    dtsTrecho = new TKyDataSource(cdsTrecho, this);
    dtsTrecho->setObjectName(QStringLiteral("dtsTrecho"));
    cdsTarifa = new TKyClientDataSet(this);
    cdsTarifa->setObjectName(QStringLiteral("cdsTarifa"));
    cdsTarifa->Criar({{"Itinerario", ftString, 80, "Itinerário", 45, coSomenteLeitura},
                      {"Km", ftCurrency, 0, "Km trecho", 10, coSomenteLeitura},
                      {"Tarifa", ftCurrency, 0, "Tarifa trecho", 15, coSomenteLeitura},
                      {"Promocional", ftString, 10, "Promocional?", 12, coSomenteLeitura}});
    cdsTarifa->FieldByName("Km").setDisplayFormat(SFormatoKm);
    cdsTarifa->FieldByName("Tarifa").setDisplayFormat(SFormatoTarifa);
    dtsTarifa = new TKyDataSource(cdsTarifa, this);
    dtsTarifa->setObjectName(QStringLiteral("dtsTarifa"));

    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Consulta",
        .Subtitle = "Entre com os dados para realizar consulta de tarifa. ( Aperte F5 para busca de itinerários )",
        .Source = dtsTrecho, .Rows = {
            {.Kind = ckNavigator, .Name = "navTrecho", .Buttons = {nbsFirst, nbsPrior, nbsNext, nbsLast}, .Into = &navTrecho},
            {.Kind = ckGrid, .Name = "grdTrecho", .Into = &grdTrecho},
        }});
    pagTarifa = MontarPagina(this, {.Name = "pagTarifa", .Title = "Tarifa", .Subtitle = "Tarifa encomendas express.",
        .Source = dtsTarifa, .Rows = {
            {.Kind = ckGrid, .Name = "grdTarifa", .Into = &grdTarifa},
        }});
    // clang-format on
    navTrechoNovo = navTrecho->AddButton(QStringLiteral("navTrechoNovo"), QStringLiteral("Novo"),
                                         style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    navTrechoExcluir = navTrecho->AddButton(QStringLiteral("navTrechoExcluir"), QStringLiteral("Excluir"),
                                            style()->standardIcon(QStyle::SP_TrashIcon));
    navTrechoLimpar = navTrecho->AddButton(QStringLiteral("navTrechoLimpar"), QStringLiteral("Limpar"),
                                           style()->standardIcon(QStyle::SP_DialogResetButton));
    // These buttons are added to the navigator by hand, so each needs its own action; F5 leads to
    // the same Novo.
    navTrechoNovo->OnClick = [this](QObject*) { Novo(); };
    navTrechoExcluir->OnClick = [this](QObject*) { Excluir(); };
    navTrechoLimpar->OnClick = [this](QObject*) { Limpar(); };
    grdTrecho->setReadOnly(true);
    grdTarifa->setReadOnly(true);

    // The route's total below the tariff grid, its caption at its left.
    auto* rodape = new QWidget(pagTarifa);
    auto* linha = new QHBoxLayout(rodape);
    linha->setContentsMargins(0, 4, 0, 0);
    linha->addStretch();
    QWidget* tarifa = MontarControle(rodape, {.Kind = ckEdit,
                                              .Name = "edtTarifa",
                                              .Caption = "Tarifa ",
                                              .LabelPos = poLeftCenter,
                                              .ReadOnly = true,
                                              .Into = &edtTarifa});
    edtTarifa->setAlignment(TAlignment::Right);
    // Room for fourteen digits in the current font plus 12 pixels: with digits 8 pixels wide, 14 *
    // 8 + 12 = 124.
    edtTarifa->setFixedWidth(edtTarifa->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 14 + 12);
    linha->addWidget(tarifa);
    if (QLayout* l = pagTarifa->layout())
        l->addWidget(rodape);

    // Pricing hangs on leaving the query page, so the tariff page is filled by the time it shows,
    // and an error raised there interrupts the move.
    pagMestre->onExitPage = [this](WizardPage*) { pagMestreExitPage(); };

    // Created once and kept for the life of the form. The title prefix is added here for that
    // reason: in Novo it would be put in front again at each call.
    FConsHorario = CreateForm<TFConsHorarioDlg>(this);
    FConsHorario->setWindowTitle(QStringLiteral("Encomendas Express :: Consultar tarifa :: ")
                                 + FConsHorario->windowTitle());
}

TFConsTarifaEncomenda::~TFConsTarifaEncomenda() = default;

void TFConsTarifaEncomenda::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    // Only a bare F5 is taken. Zeroing Key marks it as handled, and the return keeps the base
    // class from acting on it too; F5 with Shift or Ctrl goes on to the base.
    if (Key == Qt::Key_F5 && Shift == Qt::NoModifier) {
        Key = 0;
        Novo();
        return;
    }
    TFBaseAssMap::FormKeyDown(Key, Shift);
}

void TFConsTarifaEncomenda::Novo()
{
    TFConsHorarioDlg* d = FConsHorario;
    // Consecutive stretches chain: the next one starts where the current one ends.
    if (!cdsTrecho->IsEmpty()) {
        // Read from the current row, which need not be the last one. With the cursor on a stretch
        // from 0001 to 0005, the dialog starts with 0005 as both origin and boarding point. On an
        // empty list nothing is filled in from here.
        const QString codigo = cdsTrecho->FieldByName("SeccionamentoFinal_Codigo").AsString();
        const QString nome = cdsTrecho->FieldByName("SeccionamentoFinal_Nome").AsString();
        d->edtOrigem_Codigo->setAsString(codigo);
        d->edtOrigem_Nome->setAsString(nome);
        d->edtEmbarque_Codigo->setAsString(codigo);
        d->edtEmbarque_Nome->setAsString(nome);
    }
    // The dialog may still be on the page where the previous pick ended, so it is sent back to its
    // first page before being shown.
    d->Assistente->setActivePage(d->pagMestre);
    d->HabilitarAgencia(false);
    d->MinMarcacaoPoltrona = 0;
    d->MaxMarcacaoPoltrona = 0;
    // This query needs a stretch and no seat, so the marking limits are zero and the seat parts
    // are hidden. Each pointer is tested before use.
    QWidget* ocultos[] = {d->pnlVizo, d->pnlPoltronasEspeciais, d->grdMarcacao, d->splPassagens};
    for (QWidget* w : ocultos)
        if (w)
            w->setVisible(false);
    d->IncluirCarroDigitado = true;
    // Any result but mrOk leaves before a row is appended, so the route stays unchanged.
    if (d->ShowModal() != mrOk)
        return;

    const QString origemCodigo = d->edtOrigem_Codigo->AsString().trimmed();
    const QString destinoCodigo = d->edtDestino_Codigo->AsString().trimmed();
    // Looked up before Append: if it raises, no half-filled row is left behind in the route.
    const encomendaTarifa::TTrecho t = encomendaTarifa::MontarTrecho(DM->Connection, origemCodigo, destinoCodigo);
    cdsTrecho->Append();
    Gravar(*cdsTrecho, "Seccionamento_Id_Inicial", Variant(t.Seccionamento_Id_Inicial));
    Gravar(*cdsTrecho, "SeccionamentoInicial_Codigo", Variant(origemCodigo));
    Gravar(*cdsTrecho, "SeccionamentoInicial_Nome", Variant(d->edtOrigem_Nome->AsString()));
    Gravar(*cdsTrecho, "Seccionamento_Id_Final", Variant(t.Seccionamento_Id_Final));
    Gravar(*cdsTrecho, "SeccionamentoFinal_Codigo", Variant(destinoCodigo));
    Gravar(*cdsTrecho, "SeccionamentoFinal_Nome", Variant(d->edtDestino_Nome->AsString()));
    Gravar(*cdsTrecho, "KmTrecho", Variant(t.Km));
    cdsTrecho->Post();
}

void TFConsTarifaEncomenda::Excluir()
{
    // The guard lets the button be pressed on an empty route without effect.
    if (!cdsTrecho->IsEmpty())
        cdsTrecho->Delete();
}

void TFConsTarifaEncomenda::Limpar()
{
    if (cdsTrecho->IsEmpty())
        return;
    // Yes is the default button. Only the route is emptied; the tariff list keeps its rows until
    // the next pricing rebuilds it.
    if (MessageDlgDef(SLimpar, mtConfirmation, {mbYes, mbNo}, mbYes) == mrYes)
        cdsTrecho->EmptyDataSet();
}

void TFConsTarifaEncomenda::pagMestreExitPage()
{
    // RaiseError throws, so with no stretches nothing below runs, and the tariff list and total
    // stay as they were.
    if (cdsTrecho->IsEmpty())
        RaiseError(SNenhumRegistro);
    std::vector<encomendaTarifa::TTrecho> rota;
    QStringList itinerarios;
    {
        // Keeps the grid from following the loop and puts the cursor back at the end of the block.
        // The position matters, because Novo chains from the current row.
        DisabledControls quieto(*cdsTrecho, DisabledControls::RestoreCursor);
        for (cdsTrecho->First(); !cdsTrecho->Eof(); cdsTrecho->Next()) {
            const auto texto = [this](const char* c) { return cdsTrecho->FieldByName(QLatin1String(c)).AsString(); };
            // The braces fill TTrecho by position: initial id, final id, kilometres. Reordering
            // its members would silently swap the values.
            rota.push_back({cdsTrecho->FieldByName("Seccionamento_Id_Inicial").AsInteger(),
                            cdsTrecho->FieldByName("Seccionamento_Id_Final").AsInteger(),
                            cdsTrecho->FieldByName("KmTrecho").AsCurrency()});
            // Gives texts such as "0001 - A X 0005 - B". Both lists grow in the same pass, so
            // index i is the same stretch in each.
            itinerarios << texto("SeccionamentoInicial_Codigo") + QStringLiteral(" - ")
                               + texto("SeccionamentoInicial_Nome") + QStringLiteral(" X ")
                               + texto("SeccionamentoFinal_Codigo") + QStringLiteral(" - ")
                               + texto("SeccionamentoFinal_Nome");
        }
    }
    // The whole route is priced in one call, and before the old list is emptied: if the
    // calculation raises, the earlier result is still there.
    const encomendaTarifa::TPrecoRota preco = encomendaTarifa::CalcularPrecoRota(DM->Connection, rota);
    // Without this, going back and forward again would add the same stretches a second time.
    cdsTarifa->EmptyDataSet();
    for (std::size_t i = 0; i < rota.size(); ++i) {
        cdsTarifa->Append();
        // Codes of 4, names of 32 and the separators can reach 4+3+32+3+4+3+32 = 81 characters,
        // and Gravar cuts the text to the column's 80.
        Gravar(*cdsTarifa, "Itinerario", Variant(itinerarios[qsizetype(i)]));
        Gravar(*cdsTarifa, "Km", Variant(rota[i].Km));
        // Relies on preco.Trechos holding one entry per stretch, in the order of rota.
        Gravar(*cdsTarifa, "Tarifa", Variant(preco.Trechos[i].Tarifa));
        Gravar(*cdsTarifa, "Promocional", Variant(preco.Trechos[i].Marca()));
        cdsTarifa->Post();
    }
    cdsTarifa->First();
    // The total is taken from the pricing result and not added up again from the rows shown.
    edtTarifa->setAsString(FormatCurr(SFormatoTarifa, preco.Total));
}

TFConsTarifaEncomenda* ExibirConsTarifaEncomenda()
{
    return ShowForm<TFConsTarifaEncomenda>(nullptr);
}
