/*
 * Offers the stops of a route, or pairs of them, as candidate restrictions and merges the marked
 * ones into the dataset of the registry that opened the wizard. Leaving the parameter page checks
 * the two sections and the types and then asks the variant to load an in-memory list, usually
 * through CarregarDe. Concluir counts the marks and Gravar writes them, matching existing rows on
 * a four-field key. Dono has to be filled before the list is loaded, because its id goes into the
 * queries and its dataset receives the rows. FCarregando is the switch that opens the list to
 * inserts while it is being filled.
 */
#include "uBaseHorarioRestricao.h"

#include "DataModule.h"
#include "Exception.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KyZDataSet.h"
#include "KywwDBNavigator.h"
#include "uLayoutPagina.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QHash>
#include <QScopeGuard>
#include <QStyle>

namespace {

const QString SAssCampoEmBranco = QStringLiteral("O campo '%s' não pode ficar em branco.");
const QString SMarqueItens = QStringLiteral("Marque um ou mais itens.");

// The four-field key of a restriction as text: an empty value matches only an empty value.
QString ChaveRestricao(const Variant& Origem_Id, const QString& TipoInicial, const Variant& Destino_Id,
                       const QString& TipoFinal)
{
    // A null or unassigned id becomes empty text, so it cannot be confused with an id of 0, which
    // becomes "0".
    const auto id = [](const Variant& v) { return v.isNullOrUnassigned() ? QString() : QString::number(v.toInt()); };
    // The separator keeps the fields from running together: origin 12 with type Origem and no
    // destination gives "12", "Origem" and two empty parts, still divided by three separators.
    return id(Origem_Id) + QChar(0x1f) + TipoInicial + QChar(0x1f) + id(Destino_Id) + QChar(0x1f) + TipoFinal;
}

} // namespace

// Builds both pages and the list's dataset, but not the list's fields: those come from a virtual
// method, and a call from this constructor would not reach the variant's override. Preparar
// creates them later.
TFBaseHorarioRestricao::TFBaseHorarioRestricao(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    resize(720, 480);
    pagMestre->setTitle(QStringLiteral("Parâmetros"));
    pagMestre->setSubtitle(QStringLiteral("Informe os parâmetros para gerar as restrições e clique em Avançar."));

    // Describes the code and name rows of one section. The handlers capture the addresses of the
    // member pointers, not their values, because the controls do not exist yet while the rows are
    // being described; each pointer is read only when its event fires.
    const auto secc = [this](const char* codigo, const char* rotulo, TKyComboEdit** intoCodigo, const char* nome,
                             TKyEdit** intoNome) {
        return LinhasCodigoNome(
            {.Name = codigo,
             .Caption = rotulo,
             .Width = 6,
             .OnButtonClick = [this, intoCodigo, intoNome](QObject*) { SeccButtonClick(*intoCodigo, *intoNome); },
             .StrZero = 4,
             .OnValidate = [this, intoCodigo, intoNome](QObject*) { SeccValidate(*intoCodigo, *intoNome); },
             .Into = intoCodigo},
            nome, intoNome);
    };
    // clang-format off
    MontarControles(pagMestre, {
        {.Kind = ckGroup, .Name = "grpTrecho", .Caption = " Trecho ", .Rows = JuntarLinhas(
            secc("edtSeccInicial_Codigo", "Seccionamento inicial", &edtSeccInicial_Codigo, "edtSeccInicial_Nome",
                 &edtSeccInicial_Nome),
            secc("edtSeccFinal_Codigo", "Seccionamento final", &edtSeccFinal_Codigo, "edtSeccFinal_Nome",
                 &edtSeccFinal_Nome))},
        {.Kind = ckGroup, .Name = "grpTipo", .Caption = " Tipo de restrição ", .Rows = {
            {.Kind = ckComboBox, .Name = "cbxTipoInicial", .Caption = "Seccionamento inicial", .Width = 24,
             .Items = {"Sem restrição", "Não pode ser origem", "Não pode ser embarque"}, .Style = csDropDownList,
             .Default = 1, .Into = &cbxTipoInicial},
            {.Kind = ckComboBox, .Name = "cbxTipoFinal", .Caption = "Seccionamento final", .Width = 24, .Beside = true,
             .Items = {"Sem restrição", "Não pode ser destino", "Não pode ser desembarque"}, .Style = csDropDownList,
             .Default = 1, .Into = &cbxTipoFinal},
        }},
    });
    // clang-format on
    for (TKyComboEdit* e : {edtSeccInicial_Codigo, edtSeccFinal_Codigo})
        e->setTrimText(true);
    setActiveControl(edtSeccInicial_Codigo->Editor());

    // The list lives in memory. Marking and unmarking change nothing in the registry until Gravar
    // runs.
    cdsItinerario = new TKyClientDataSet(this);
    cdsItinerario->setObjectName(QStringLiteral("cdsItinerario"));
    dtsItinerario = new TKyDataSource(cdsItinerario, this);
    dtsItinerario->setObjectName(QStringLiteral("dtsItinerario"));
    // Itineraries come only from the route: the user neither adds nor removes any.
    cdsItinerario->BeforeInsert = [this](DataSet&) {
        // FCarregando is private and raised in CarregarDe alone, so a variant has to fill the list
        // through that method; an Append of its own would end here.
        if (!FCarregando)
            throw EAbort();
    };
    // There is no flag to lift this one, as the loader clears the list with EmptyDataSet and not
    // row by row.
    cdsItinerario->BeforeDelete = [](DataSet&) { throw EAbort(); };

    pagRestricao = new WizardPage(Assistente);
    pagRestricao->setObjectName(QStringLiteral("pagRestricao"));
    pagRestricao->setTitle(QStringLiteral("Itinerários"));
    pagRestricao->setSubtitle(
        QStringLiteral("Marque os itinerários desejados e clique em Concluir para gerar as restrições."));
    auto* lista = new QVBoxLayout(pagRestricao);
    lista->setContentsMargins(8, 8, 8, 8);
    navItinerario = new TKywwDBNavigator(pagRestricao);
    navItinerario->setObjectName(QStringLiteral("navItinerario"));
    // Runs before the three custom buttons are added, so that the loop cannot hide them as well.
    for (int i = 0; i < navItinerario->ButtonCount(); ++i)
        navItinerario->Buttons(i)->setVisible(false);
    // Loads again with whatever the first page holds, without a new ValidarParametros. CarregarDe
    // writes each row unmarked, so marks made before are lost.
    navItinerarioAtualizar = BotaoNavegador(navItinerario, {.Name = "navItinerarioAtualizar",
                                                            .Caption = "Atualizar",
                                                            .Icon = QStyle::SP_BrowserReload,
                                                            .Hint = "Atualizar viagens",
                                                            .TextBeside = true,
                                                            .OnClick = [this] { CarregarItinerarios(); }});
    navItinerarioTodas = BotaoNavegador(navItinerario, {.Name = "navItinerarioTodas",
                                                        .Caption = "Todas",
                                                        .Icon = QStyle::SP_DialogApplyButton,
                                                        .Hint = "Marcar todas",
                                                        .TextBeside = true,
                                                        .OnClick = [this] { MarcarTodos(true); }});
    navItinerarioNenhuma = BotaoNavegador(navItinerario, {.Name = "navItinerarioNenhuma",
                                                          .Caption = "Nenhuma",
                                                          .Icon = QStyle::SP_DialogDiscardButton,
                                                          .Hint = "Desmarcar todas",
                                                          .TextBeside = true,
                                                          .OnClick = [this] { MarcarTodos(false); }});
    navItinerario->setDataSource(dtsItinerario);
    lista->addWidget(navItinerario);
    grdItinerario = new TKyDBGrid(pagRestricao);
    grdItinerario->setObjectName(QStringLiteral("grdItinerario"));
    // The >> operator takes options out of the set. The grid then stops offering inserts and
    // deletes, while the dataset's hooks above still refuse those that come another way.
    grdItinerario->setExOptions(grdItinerario->ExOptions() >> dgAllowInsert >> dgAllowDelete);
    grdItinerario->setDataSource(dtsItinerario);
    lista->addWidget(grdItinerario, 1);

    // Concluir reports failure by throwing, which skips the last assignment and leaves parar at
    // true. That is why it is set before the call and not after it.
    pagRestricao->onFinishButtonClick = [this](bool& parar) {
        // The wizard stays open unless every marked row was written.
        parar = true;
        Concluir();
        parar = false;
    };
}

// Appends to Campos instead of replacing it, so a variant can put its own columns before or after
// these. Marcado is the one column here that the user can change; the hidden ids are needed for
// the key. Gravar copies the other eight by name into the target, so a renamed column must be
// renamed there too.
void TFBaseHorarioRestricao::CriarCamposItinerario(std::vector<TKyCampoMemoria>& Campos)
{
    Campos.insert(Campos.end(), {
                                    {"Marcado", ftBoolean, 0, " ", 3},
                                    {"Origem_Id", ftInteger, 0, nullptr, 0, coOculto | coSomenteLeitura},
                                    {"Origem_Codigo", ftString, 4, "Origem", 5, coSomenteLeitura},
                                    {"Origem_Nome", ftString, 30, "Nome da origem", 20, coSomenteLeitura},
                                    {"TipoInicial", ftString, 15, "Tipo inicial", 9, coSomenteLeitura},
                                    {"Destino_Id", ftInteger, 0, nullptr, 0, coOculto | coSomenteLeitura},
                                    {"Destino_Codigo", ftString, 4, "Destino", 5, coSomenteLeitura},
                                    {"Destino_Nome", ftString, 30, "Nome do destino", 20, coSomenteLeitura},
                                    {"TipoFinal", ftString, 15, "Tipo final", 12, coSomenteLeitura},
                                });
}

// The first call creates the fields, the variant's included; later calls find the list open and
// just empty it. It can therefore run again each time the wizard is used.
void TFBaseHorarioRestricao::Preparar()
{
    TFBaseAssMap::Preparar();
    if (cdsItinerario->Active()) {
        cdsItinerario->EmptyDataSet();
    } else {
        std::vector<TKyCampoMemoria> campos;
        CriarCamposItinerario(campos);
        cdsItinerario->Criar(campos);
    }
    grdItinerario->setBooleanFields({QStringLiteral("Marcado")});
}

// An unknown code raises nothing here. It leaves the name empty, and ValidarParametros later takes
// that empty name as the sign of a code that was not found.
void TFBaseHorarioRestricao::SeccValidate(TKyComboEdit* Codigo, TKyEdit* Nome)
{
    const QString codigo = Codigo->Text().trimmed();
    Nome->setText(codigo.isEmpty() ? QString() : BuscarNomeSeccionamento(codigo));
}

// A search that is given up leaves both controls as they were.
void TFBaseHorarioRestricao::SeccButtonClick(TKyComboEdit* Codigo, TKyEdit* Nome)
{
    TSeccionamento s;
    if (!LocalizarSeccionamento(s))
        return;
    Codigo->setText(s.Codigo);
    Nome->setText(s.Nome);
}

// Stops at the first problem by raising an error tied to the control concerned. The order is: each
// code filled in and known, the two codes different, and at least one end with a restriction.
void TFBaseHorarioRestricao::ValidarParametros()
{
    for (auto [codigo, nome, rotulo] : {std::tuple{edtSeccInicial_Codigo, edtSeccInicial_Nome, "Seccionamento inicial"},
                                        std::tuple{edtSeccFinal_Codigo, edtSeccFinal_Nome, "Seccionamento final"}}) {
        // Brings the name up to date with the code now in the editor, since the test of the name
        // below depends on it.
        codigo->Validate();
        if (codigo->Text().trimmed().isEmpty())
            RaiseControlErrorFmt(codigo->Editor(), SAssCampoEmBranco, {QString::fromUtf8(rotulo)});
        if (nome->Text().isEmpty())
            RaiseControlErrorFmt(codigo->Editor(), QStringLiteral("Seccionamento não cadastrado ou indisponível: %s"),
                                 {codigo->Text().trimmed()});
    }
    if (edtSeccInicial_Codigo->Text().trimmed() == edtSeccFinal_Codigo->Text().trimmed())
        RaiseControlErrorFmt(edtSeccFinal_Codigo->Editor(), QStringLiteral("'%s' e '%s' não podem ser iguais."),
                             {QStringLiteral("Seccionamento inicial"), QStringLiteral("Seccionamento final")});
    // Index 0 is "Sem restrição" and a negative index means nothing is selected, so both count as
    // no restriction. One restricted end is enough to go on.
    if (cbxTipoInicial->ItemIndex() <= 0 && cbxTipoFinal->ItemIndex() <= 0)
        RaiseControlErrorFmt(cbxTipoInicial->ComboBox(), SAssCampoEmBranco, {QStringLiteral("Seccionamento inicial")});
}

// The base gets ToPage by reference and can redirect it, hence the test after its call. Validation
// comes before loading, so the queries do not run with an empty or unknown section on this path.
// Going back to the parameters loads nothing; moving forward again loads the list anew.
void TFBaseHorarioRestricao::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (Assistente->activePage() == pagMestre && ToPage != pagMestre) {
        ValidarParametros();
        CarregarItinerarios();
    }
}

// One query gives the whole list. With stops A, B and C at km 0, 50 and 120 and the stretch A to
// C, a restriction at both ends gives the pairs A-B, A-C and B-C, while a restriction at one end
// gives the single stops A, B and C.
void TFBaseHorarioRestricao::CarregarDe(const char* Visao, const char* Chave)
{
    // Positions follow the items of the two combo boxes, so reordering those items means
    // reordering these lists. Index 0 gives empty text, and so does an index out of range, because
    // value() falls back to an empty string.
    static const QStringList iniciais = {QString(), QStringLiteral("Origem"), QStringLiteral("Embarque")};
    static const QStringList finais = {QString(), QStringLiteral("Destino"), QStringLiteral("Desembarque")};
    const QString tipoInicial = iniciais.value(cbxTipoInicial->ItemIndex());
    const QString tipoFinal = finais.value(cbxTipoFinal->ItemIndex());
    // MinKm: the first time the first section occurs along the route; MaxKm: the last time the
    // last one does. A first section after the last one leaves nothing between them.
    const QString km = QStringLiteral("(SELECT %3(Km.LinhaKmTempo_KmPercurso) FROM %1 AS Km WHERE Km.%2 = :Dono_Id"
                                      " AND Km.Seccionamento_Codigo = :%4)")
                           .arg(QLatin1String(Visao), QLatin1String(Chave));
    // The view and the key column are already in place, so these calls fill the markers that are
    // left: the aggregate and the name of the parameter. A section that is not on the route gives
    // a NULL bound, no comparison holds, and the list comes out empty.
    const QString minKm = QString(km).arg(QStringLiteral("MIN"), QStringLiteral("SeccInicial_Codigo"));
    const QString maxKm = QString(km).arg(QStringLiteral("MAX"), QStringLiteral("SeccFinal_Codigo"));
    QString sql;
    // The join asks for a strictly greater distance at the destination, so a stop is not paired
    // with itself and each pair runs in the direction of the route.
    if (!tipoInicial.isEmpty() && !tipoFinal.isEmpty())
        sql = QStringLiteral("SELECT O.Seccionamento_Id, O.Seccionamento_Codigo, O.Seccionamento_Nome,"
                             " D.Seccionamento_Id, D.Seccionamento_Codigo, D.Seccionamento_Nome"
                             " FROM %1 AS O JOIN %1 AS D ON D.%2 = O.%2"
                             " AND D.LinhaKmTempo_KmPercurso > O.LinhaKmTempo_KmPercurso"
                             " WHERE O.%2 = :Dono_Id AND O.LinhaKmTempo_KmPercurso >= %3"
                             " AND D.LinhaKmTempo_KmPercurso <= %4"
                             " ORDER BY O.LinhaKmTempo_KmPercurso, D.LinhaKmTempo_KmPercurso")
                  .arg(QLatin1String(Visao), QLatin1String(Chave), minKm, maxKm);
    else
        sql = QStringLiteral("SELECT P.Seccionamento_Id, P.Seccionamento_Codigo, P.Seccionamento_Nome FROM %1 AS P"
                             " WHERE P.%2 = :Dono_Id AND P.LinhaKmTempo_KmPercurso BETWEEN %3 AND %4"
                             " ORDER BY P.LinhaKmTempo_KmPercurso")
                  .arg(QLatin1String(Visao), QLatin1String(Chave), minKm, maxKm);
    auto q = KyOpenQuery(DM->Connection, sql,
                         {{"Dono_Id", Dono.Id},
                          {"SeccInicial_Codigo", edtSeccInicial_Codigo->Text().trimmed()},
                          {"SeccFinal_Codigo", edtSeccFinal_Codigo->Text().trimmed()}});

    // Covers a load that comes before Preparar, when the list has no fields yet.
    if (!cdsItinerario->Active())
        Preparar();
    const DisabledControls quieto(*cdsItinerario);
    cdsItinerario->EmptyDataSet();
    // Raised only after the query has succeeded and lowered by the guard on every way out, so an
    // error in the middle of the loop does not leave the list open to inserts by the user.
    FCarregando = true;
    const auto fim = qScopeGuard([this] { FCarregando = false; });
    const bool par = !tipoInicial.isEmpty() && !tipoFinal.isEmpty();
    // With one type only, the stop is the origin (first type) or the destination (last type).
    const bool origem = par || !tipoInicial.isEmpty();
    for (q->First(); !q->Eof(); q->Next()) {
        cdsItinerario->Append();
        cdsItinerario->FieldByName("Marcado").setAsBoolean(false);
        // Copies id, code and name from three neighbouring columns, so the order in both SELECT
        // lists matters. In the pair query the origin starts at column 0 and the destination at
        // column 3. ForceValue is used because these fields are declared read-only.
        const auto lado = [this, &q](const char* prefixo, int coluna) {
            const QString p = QLatin1String(prefixo);
            cdsItinerario->ForceValue(p + QStringLiteral("_Id"), q->FieldAt(coluna).Value());
            cdsItinerario->ForceValue(p + QStringLiteral("_Codigo"), q->FieldAt(coluna + 1).Value());
            cdsItinerario->ForceValue(p + QStringLiteral("_Nome"), q->FieldAt(coluna + 2).Value());
        };
        if (origem)
            lado("Origem", 0);
        if (par)
            lado("Destino", 3);
        else if (!origem)
            lado("Destino", 0);
        // An end without restriction stays null in its type as well as in its id, and the key in
        // Gravar turns both into empty text.
        cdsItinerario->ForceValue(QStringLiteral("TipoInicial"),
                                  tipoInicial.isEmpty() ? Variant::null() : Variant(tipoInicial));
        cdsItinerario->ForceValue(QStringLiteral("TipoFinal"),
                                  tipoFinal.isEmpty() ? Variant::null() : Variant(tipoFinal));
        cdsItinerario->Post();
    }
    cdsItinerario->First();
}

// The name belongs to the section and not to the stop, so LIMIT 1 loses nothing when the same
// section occurs at several stops of the owner.
QString TFBaseHorarioRestricao::NomeParada(const char* Tabela, const char* Chave, const QString& Codigo)
{
    return KyScalar(DM->Connection,
                    QStringLiteral("SELECT Seccionamento.Nome FROM %1"
                                   " JOIN ComplementoRota ON ComplementoRota.Id = %1.ComplementoRota_Id"
                                   " JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id"
                                   " WHERE %1.%2 = :Dono_Id AND Seccionamento.Codigo = :Codigo LIMIT 1")
                        .arg(QLatin1String(Tabela), QLatin1String(Chave)),
                    {{"Dono_Id", Dono.Id}, {"Codigo", Codigo}})
        .toString();
}

void TFBaseHorarioRestricao::MarcarTodos(bool Marcado)
{
    if (!cdsItinerario->Active())
        return;
    // Settles an edit still open in the grid before the loop starts to move the cursor.
    cdsItinerario->CheckBrowseMode();
    const DisabledControls cursor(*cdsItinerario, DisabledControls::RestoreCursor);
    Field& marcado = cdsItinerario->FieldByName("Marcado");
    for (cdsItinerario->First(); !cdsItinerario->Eof(); cdsItinerario->Next()) {
        cdsItinerario->Edit();
        marcado.setAsBoolean(Marcado);
        cdsItinerario->Post();
    }
}

// Reads the rows by position and leaves the cursor where it is. CheckBrowseMode comes first so
// that a mark just clicked, but not yet posted, is counted too.
int TFBaseHorarioRestricao::QuantidadeMarcada()
{
    if (!cdsItinerario->Active())
        return 0;
    cdsItinerario->CheckBrowseMode();
    const Field& marcado = cdsItinerario->FieldByName("Marcado");
    int n = 0;
    for (int i = 0; i < cdsItinerario->ViewRowCount(); ++i)
        n += cdsItinerario->ViewValue(i, marcado).toBool() ? 1 : 0;
    return n;
}

// Meant for the columns a variant adds to the list: filled here on the marked rows, they are then
// copied to the target by Gravar if ColunasVariante names them.
void TFBaseHorarioRestricao::AtribuirMarcados(const std::vector<std::pair<QString, Variant>>& Valores)
{
    const DisabledControls cursor(*cdsItinerario, DisabledControls::RestoreCursor);
    for (cdsItinerario->First(); !cdsItinerario->Eof(); cdsItinerario->Next()) {
        if (!cdsItinerario->FieldByName("Marcado").AsBoolean())
            continue;
        cdsItinerario->Edit();
        for (const auto& [campo, valor] : Valores)
            cdsItinerario->FieldByName(campo).setValue(valor);
        cdsItinerario->Post();
    }
}

// The count also settles a mark that was still being edited, so Gravar starts from posted rows.
void TFBaseHorarioRestricao::Concluir()
{
    if (QuantidadeMarcada() < 1)
        RaiseError(SMarqueItens);
    Gravar();
}

// Indexes the target by key, then walks the marked rows. If the third of five fails, two stay
// saved, the third is cancelled, the last two are not tried and the error goes on to the caller.
// Running it again finds the two saved rows by key and updates them instead of adding them twice.
void TFBaseHorarioRestricao::Gravar()
{
    TKyZDataSet& alvo = *Dono.Restricao;
    if (!alvo.Active())
        alvo.Open();
    const DisabledControls quieto(alvo);
    const auto chaveAlvo = [&alvo] {
        return ChaveRestricao(alvo.FieldByName(QStringLiteral("Origem_Id")).Value(),
                              alvo.FieldByName(QStringLiteral("TipoInicial")).AsString(),
                              alvo.FieldByName(QStringLiteral("Destino_Id")).Value(),
                              alvo.FieldByName(QStringLiteral("TipoFinal")).AsString());
    };
    // One pass over the target: the first row of each key, as a search from the first row finds it.
    QHash<QString, TBookmark> linhas;
    for (alvo.First(); !alvo.Eof(); alvo.Next())
        if (const QString c = chaveAlvo(); !linhas.contains(c))
            linhas.insert(c, alvo.GetBookmark());

    const QStringList variante = ColunasVariante();
    const DisabledControls cursor(*cdsItinerario, DisabledControls::RestoreCursor);
    const auto valor = [this](const QString& campo) { return cdsItinerario->FieldByName(campo).Value(); };
    for (cdsItinerario->First(); !cdsItinerario->Eof(); cdsItinerario->Next()) {
        if (!cdsItinerario->FieldByName("Marcado").AsBoolean())
            continue;
        // Must take the same four fields in the same order as chaveAlvo, or no existing row would
        // ever be found.
        const QString chave =
            ChaveRestricao(valor(QStringLiteral("Origem_Id")), valor(QStringLiteral("TipoInicial")).toString(),
                           valor(QStringLiteral("Destino_Id")), valor(QStringLiteral("TipoFinal")).toString());
        try {
            if (const auto achada = linhas.constFind(chave); achada != linhas.constEnd()) {
                alvo.GotoBookmark(*achada);
                alvo.Edit();
            } else {
                alvo.Append();
                // These columns have the same names on both sides. An update skips them, since its
                // row was found by the key they contain.
                for (const char* campo : {"Origem_Id", "Origem_Codigo", "Origem_Nome", "TipoInicial", "Destino_Id",
                                          "Destino_Codigo", "Destino_Nome", "TipoFinal"})
                    alvo.ForceValue(QLatin1String(campo), valor(QLatin1String(campo)));
                // Fills only what is still null, so a default that the target dataset gave on
                // Append takes precedence.
                for (auto [campo, padrao] :
                     {std::pair{"Tipo", Variant(QStringLiteral("Ambos"))}, std::pair{"Ativa", Variant(1)},
                      std::pair{"BloquearConexao", Variant(1)}, std::pair{"BloquearAproveitamento", Variant(0)}})
                    if (alvo.FieldByName(QLatin1String(campo)).IsNull())
                        alvo.ForceValue(QLatin1String(campo), padrao);
            }
            // Done for new and existing rows alike; for an existing row these are the only columns
            // that change.
            for (const QString& campo : variante)
                alvo.ForceValue(campo, valor(campo));
            alvo.Post();
        } catch (...) {
            // The row that failed does not stay half-made in the registry; those before it stay.
            if (alvo.IsEditing())
                alvo.Cancel();
            throw;
        }
        // Registers the row just appended. When a section occurs twice within the stretch, two
        // marked rows can share one key, and the second then updates the first instead of adding a
        // duplicate.
        if (!linhas.contains(chave))
            linhas.insert(chave, alvo.GetBookmark());
    }
    alvo.First();
}
