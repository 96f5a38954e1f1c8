/*
 * Builds the cashback rule form and ties its master record to the shared rule life cycle and scope
 * lists. The constructor creates the pages, FormCreate links them to their datasets, and Preparar
 * describes the fields, attaches the events and opens the master. The form opens without a record,
 * and the search button then filters the master down to one rule. Coded fields are stored as
 * digits but shown and typed as words, and saving passes through one check on the master's
 * BeforePost.
 */
#include "uCadCashback.h"

#include "Cashback.h"
#include "KyDBCtrls.h"
#include "KyMessages.h"
#include "KywwDBNavigator.h"
#include "uBusca.h"
#include "uCicloRegra.h"
#include "uEvento.h"
#include "uLayoutPagina.h"

#include <QAction>

namespace cadCashback {

const QString SValorInvalido = QStringLiteral("Valor inválido no campo '%s'");
// The stored codes and their words, in the codes' order.
const QStringList STipos = {QStringLiteral("Percentual"), QStringLiteral("Valor")};
// A word's position gives its stored code: Internet is 1 and Agência is 4. Reordering or inserting
// words would change the meaning of saved records. The last word is also what an unknown code
// shows.
const QStringList SEmissores = {QStringLiteral("Internet"), QStringLiteral("Aplicativo"),
                                QStringLiteral("Internet e aplicativo"), QStringLiteral("Agência"),
                                QStringLiteral("Agência, internet e aplicativo")};

// A one-digit code shown and typed as its word (Palavras[code - 1]), in upper case; a stored code
// outside the words shows as the last one. Another typed word: "Valor inválido no campo '%s'".
TKyMetaFieldDef Codigo(TKyMetaFieldDef d, const QStringList& Palavras, bool Texto)
{
    // The lambdas copy the word list because they outlive this call. Code 2 of STipos gives index
    // 1, VALOR; codes 0 and 9 both fall outside the list and also show VALOR.
    d.OnGetText = [Palavras](Field& f, QString& t, bool) {
        if (f.IsNull()) {
            t.clear();
            return;
        }
        const int i = f.AsInteger() - 1;
        t = Palavras.value(i >= 0 && i < Palavras.size() ? i : int(Palavras.size()) - 1).toUpper();
    };
    // The text is matched by word and not by its position in the combo box. That is why the issuer
    // combo can list AGÊNCIA first although its code is 4. Case and surrounding blanks are
    // ignored, and blank text clears the field.
    d.OnSetText = [Palavras, Texto](Field& f, const QString& t) {
        const QString texto = t.trimmed();
        if (texto.isEmpty()) {
            f.Clear();
            return;
        }
        for (int i = 0; i < Palavras.size(); ++i)
            if (Palavras[i].compare(texto, Qt::CaseInsensitive) == 0) {
                // Tipo is a one-character string column and Emissor an integer one, so the same
                // code is written in the type the field holds.
                if (Texto)
                    f.setAsString(QString::number(i + 1));
                else
                    f.setAsInteger(i + 1);
                return;
            }
        // Reached only when no word matched; the field keeps its earlier value, and the message
        // names it by its display label.
        RaiseFieldErrorFmt(&f, SValorInvalido, {f.DisplayLabel()});
    };
    return d;
}

} // namespace cadCashback

TFCadCashback::TFCadCashback(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    setObjectName(QStringLiteral("FCadCashback"));
    setWindowTitle(QStringLiteral("Cashback"));
    resize(900, 600);
    // The life cycle comes first because the scope lists are built on it, and the lists, frequency
    // pages and status page below need both objects.
    FCiclo = new TCicloRegra(this, VariacaoCashback());
    FListas = new TListasRegra(this, FCiclo);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal",
        .Subtitle = "Regras determinantes para cashback das vendas.",
        .Rows = {
            {.Kind = ckEdit, .Name = "edtId", .Field = "Id", .Caption = "Id", .Width = 8, .ReadOnly = true,
             .TabStop = false, .Into = &edtId},
            {.Kind = ckEdit, .Name = "edtDescricao", .Field = "Descricao", .Caption = "Descrição", .Beside = true,
             .CharCase = ecUpperCase, .Into = &edtDescricao},
            {.Kind = ckEdit, .Name = "edtConfirmado", .Field = "Confirmado", .Caption = "Confirmado?", .Width = 8,
             .Beside = true, .ReadOnly = true, .TabStop = false, .Into = &edtConfirmado},
            {.Kind = ckComboBox, .Name = "cbxTipo", .Field = "Tipo", .Caption = "Tipo", .Width = 14,
             .Items = {"PERCENTUAL", "VALOR"}, .Style = csDropDownList,
             .OnChange = [this](QObject*) { AtualizarRotuloValor(); }, .Into = &cbxTipo},
            {.Kind = ckEdit, .Name = "edtValor", .Field = "Valor", .Caption = "Percentagem", .Width = 12,
             .Beside = true, .Into = &edtValor},
            {.Kind = ckComboBox, .Name = "cbxEmissor", .Field = "Emissor", .Caption = "Emissor", .Width = 30,
             .Beside = true, .Items = {"AGÊNCIA", "INTERNET", "APLICATIVO", "INTERNET E APLICATIVO",
                                       "AGÊNCIA, INTERNET E APLICATIVO"},
             .Style = csDropDownList, .Into = &cbxEmissor},
            {.Kind = ckComboBox, .Name = "cbxVendaEmAberto", .Field = "VendaEmAberto", .Caption = "Venda em aberto",
             .Width = 8, .Items = {"SIM", "NÃO"}, .Style = csDropDownList, .Into = &cbxVendaEmAberto},
            {.Kind = ckEdit, .Name = "edtSituacao", .Field = "Situacao", .Caption = "Situação", .Width = 12,
             .Beside = true, .ReadOnly = true, .TabStop = false, .Into = &edtSituacao},
            {.Kind = ckGroup, .Name = "grpOutrasOpcoes", .Caption = "  Outras opções  ", .Rows = {
                {.Kind = ckCheckBox, .Name = "chkVendaAntecipada", .Field = "VendaAntecipada",
                 .Caption = "Venda antecipada", .Into = &chkVendaAntecipada},
                {.Kind = ckCheckBox, .Name = "chkAplicarSobreDescontos", .Field = "AplicarSobreDescontos",
                 .Caption = "Aplicar em trecho promocional?", .Beside = true, .Into = &chkAplicarSobreDescontos},
            }},
            {.Kind = ckGroup, .Name = "grpVigenciaHorario", .Caption = "  Vigência por horário (Opcional)  ", .Rows = {
                {.Kind = ckEdit, .Name = "edtHoraVigenciaInicial", .Field = "HoraVigenciaInicial",
                 .Caption = "Horário inicial", .Width = 8, .Into = &edtHoraVigenciaInicial},
                {.Kind = ckEdit, .Name = "edtHoraVigenciaFinal", .Field = "HoraVigenciaFinal",
                 .Caption = "Horário final", .Width = 8, .Beside = true, .Into = &edtHoraVigenciaFinal},
            }},
        }});
    // clang-format on
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };
    // Rules are reached one at a time, through "Localizar".
    for (QAction* a : {mniMostrarTodosRegistros, mniFiltroPersonalizado, mniFiltroSQL})
        a->setVisible(false);

    // Criar returns a reference and the form keeps its address, so the list objects must not move
    // while the form is in use. Each Tabela must also appear in the Listas of VariacaoCashback,
    // which names the tables deleted with the rule.
    const auto lista = [this](TDefLista d) { return &FListas->Criar(d); };
    Linha = lista({.Item = TItemLista::Linha,
                   .Tabela = "CashbackLinha",
                   .Titulo = "Linha",
                   .Subtitulo = "Define as linhas para o cashback.",
                   .Duplicado = true});
    Categoria = lista({.Item = TItemLista::Categoria,
                       .Tabela = "CashbackCategoria",
                       .Titulo = "Categoria",
                       .Subtitulo = "Define as categorias para o cashback.",
                       .Duplicado = true});
    Horario = lista({.Item = TItemLista::Horario,
                     .Tabela = "CashbackHorario",
                     .Titulo = "Horário",
                     .Subtitulo = "Define os horários para o cashback."});
    Viagem = lista({.Item = TItemLista::Viagem,
                    .Tabela = "CashbackViagem",
                    .Titulo = "Viagem",
                    .Subtitulo = "Define as viagens para o cashback."});
    Itinerario = lista({.Item = TItemLista::Itinerario,
                        .Tabela = "CashbackItinerario",
                        .Titulo = "Itinerário",
                        .Subtitulo = "Define os itinerários para o cashback.",
                        .Duplicado = true});
    Agencia = lista({.Item = TItemLista::Agencia,
                     .Tabela = STabelaCashbackAgencia,
                     .Titulo = "Agência",
                     .Subtitulo = "Define as agências para o cashback.",
                     .Duplicado = true});
    // These three buttons act on the agency list, so they can be created only after Agencia has
    // been assigned.
    navCashbackAgenciaUF = FListas->CriarBotaoUF(*Agencia, "navCashbackAgenciaUF", "UF");
    navCashbackAgenciaGrupo = FListas->CriarBotaoGrupo(*Agencia, "navCashbackAgenciaGrupo");
    navCashbackAgenciaLimpar = FListas->CriarBotaoLimpar(*Agencia, "navCashbackAgenciaLimpar");
    // The flag picks the frequency: false for the sale date, true for the trip date.
    FCiclo->CriarPaginaFrequencia(false, "Frequência venda",
                                  "Determina a frequência para o cashback por data de venda.");
    FCiclo->CriarPaginaFrequencia(true, "Frequência viagem",
                                  "Determina a frequência para o cashback por data de viagem.");
    FCiclo->CriarPaginaSituacao("Situação", "Situação do cashback");
    FCiclo->CriarMenu();
}

// Runs after the constructor, since it links pages and datasets made there. The links are
// registered before Preparar, which opens the master.
void TFCadCashback::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    // The master is linked with paPost only, as Preparar opens it itself; the other pages also get
    // paOpen and paClose.
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    for (TListasRegra::TLista& l : FListas->Listas())
        FPageLinks->Add(l.Pagina, {l.DS}, {paOpen, paClose, paPost});
    // Each frequency page carries two datasets, the frequencies and their validity periods, so
    // both are linked to the same page.
    for (TCicloRegra::TFrequencias* f : {FCiclo->FrequenciasVenda(), FCiclo->FrequenciasViagem()})
        FPageLinks->Add(f->Pagina, {f->DS, f->DSVigencia}, {paOpen, paClose, paPost});
    FPageLinks->Add(FCiclo->pagSituacao, {FCiclo->dsSituacao}, {paOpen, paClose});
    Preparar();
}

// The form keeps no rule number of its own; the life cycle object answers for it.
int TFCadCashback::RegraAtual() const
{
    return FCiclo->RegraAtual();
}

void TFCadCashback::VerificarAlterar()
{
    FCiclo->VerificarAlterar();
}

// Describes the master's fields, attaches its events, prepares the life cycle and the lists, and
// opens the master last. The filter on a null key matches no record, so the form starts empty
// until a rule is located or inserted.
void TFCadCashback::Preparar()
{
    using namespace cadCashback;
    TFBaseAssDBMap::Preparar();
    TEvento& evento = GetEvento();
    // Shared by the fields the user may fill in. Id, Confirmado and Situacao carry ffReadOnly
    // instead.
    const TKyMetaFieldFlags editado = ffInsert | ffModify | ffHistory;
    // Static so that the buffer behind constData, used below as the field's origin, stays valid
    // after this method returns. It is filled on the first call and reused by later forms.
    static const QByteArray situacao = FCiclo->OrigemSituacao();
    // Gives a 0 or 1 field its yes/no text. The shown text is put in upper case to agree with the
    // combo items SIM and NÃO; typed text goes straight to the shared event handler.
    const auto simNao = [&evento](TKyMetaFieldDef d) {
        d.OnGetText = [&evento](Field& f, QString& t, bool x) {
            evento.BooleanGetText(f, t, x);
            t = t.toUpper();
        };
        d.OnSetText = std::bind_front(&TEvento::BooleanSetText, &evento);
        return d;
    };
    dsMestre->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsMestre->Metadata().Describe({.TableName = "Cashback", .Filter = "Cashback.Id IS NULL", .Order = "Cashback.Id"}, {
        {.FieldName = "Id", .Origin = "Cashback.Id", .DataType = ftInteger, .DisplayLabel = "Id", .DisplayWidth = 6,
         .Flags = ffKey | ffReadOnly},
        {.FieldName = "Descricao", .Origin = "Cashback.Descricao", .DataType = ftString, .Size = 100,
         .DisplayLabel = "Descrição", .DisplayWidth = 50, .Flags = editado | ffRequired},
        Codigo({.FieldName = "Tipo", .Origin = "Cashback.Tipo", .DataType = ftString, .Size = 1, .DisplayLabel = "Tipo",
                .DefaultValue = "1", .Flags = editado | ffRequired}, STipos, true),
        {.FieldName = "Valor", .Origin = "Cashback.Valor", .DataType = ftCurrency, .DisplayFormat = "#,##0.00##",
         .DisplayLabel = "Valor", .DisplayWidth = 12, .DefaultValue = 0, .Flags = editado | ffRequired},
        Codigo({.FieldName = "Emissor", .Origin = "Cashback.Emissor", .DataType = ftInteger, .DisplayLabel = "Emissor",
                .DefaultValue = 4, .Flags = editado | ffRequired}, SEmissores, false),
        simNao({.FieldName = "VendaEmAberto", .Origin = "Cashback.VendaEmAberto", .DataType = ftInteger,
                .DisplayLabel = "Venda em aberto", .DefaultValue = 0, .Flags = editado}),
        {.FieldName = "VendaAntecipada", .Origin = "Cashback.VendaAntecipada", .DataType = ftInteger,
         .DisplayLabel = "Venda antecipada", .DefaultValue = 1, .Flags = editado | ffRequired},
        {.FieldName = "AplicarSobreDescontos", .Origin = "Cashback.AplicarSobreDescontos", .DataType = ftInteger,
         .DisplayLabel = "Aplicar em trecho promocional?", .DefaultValue = 0, .Flags = editado | ffRequired},
        {.FieldName = "HoraVigenciaInicial", .Origin = "Cashback.HoraVigenciaInicial", .DataType = ftTime,
         .DisplayLabel = "Hora de vigência inicial", .DefaultValue = "00:00:00", .Flags = editado,
         .OnGetText = std::bind_front(&TEvento::HoraGetText, &evento),
         .OnSetText = std::bind_front(&TEvento::HoraSetText, &evento)},
        {.FieldName = "HoraVigenciaFinal", .Origin = "Cashback.HoraVigenciaFinal", .DataType = ftTime,
         .DisplayLabel = "Hora de vigência final", .DefaultValue = "00:00:00", .Flags = editado,
         .OnGetText = std::bind_front(&TEvento::HoraGetText, &evento),
         .OnSetText = std::bind_front(&TEvento::HoraSetText, &evento)},
        simNao({.FieldName = "Confirmado", .Origin = "Cashback.Confirmado", .DataType = ftInteger,
                .DisplayLabel = "Confirmado?", .Flags = ffReadOnly}),
        {.FieldName = "Situacao", .Origin = situacao.constData(), .DataType = ftString, .Size = 20,
         .DisplayLabel = "Situação", .Flags = ffReadOnly},
    });
    // clang-format on
    FEventos.Ligar(dsMestre->BeforePost, [this](DataSet&) { VerificarSalvarMestre(); });
    // Opening, moving to another record and inserting can change the type without the user
    // touching the combo box, so the label is refreshed on each of them. The handlers are attached
    // before Open, or the first AfterOpen would be missed.
    FEventos.Ligar(dsMestre->AfterOpen, [this](DataSet&) { AtualizarRotuloValor(); });
    FEventos.Ligar(dsMestre->AfterScroll, [this](DataSet&) { AtualizarRotuloValor(); });
    FEventos.Ligar(dsMestre->AfterInsert, [this](DataSet&) { AtualizarRotuloValor(); });
    FCiclo->Preparar();
    FListas->Preparar();
    dsMestre->Open();
}

// Index 0 is PERCENTUAL, the first combo item. Any other index, including -1 for no selection,
// gives the label Valor.
void TFCadCashback::AtualizarRotuloValor()
{
    edtValor->setLabelCaption(cbxTipo->ItemIndex() == 0 ? QStringLiteral("Percentagem") : QStringLiteral("Valor"));
}

// Runs before each post of the master. The value is cut and checked first, so when both the value
// and a time are wrong, the error about the value is the one raised.
void TFCadCashback::VerificarSalvarMestre()
{
    VerificarValorCashback(dsMestre->FieldByName(QStringLiteral("Valor")));
    // The two times are not flagged ffRequired, so an empty one is refused here. A new record
    // starts with 00:00:00 in both and passes untouched.
    for (const char* hora : {"HoraVigenciaInicial", "HoraVigenciaFinal"}) {
        Field& f = dsMestre->FieldByName(QLatin1String(hora));
        if (f.IsNull())
            RaiseFieldErrorFmt(&f, cadCashback::SValorInvalido, {f.DisplayLabel()});
    }
}

void TFCadCashback::navMestreLocalizarClick()
{
    TCashback c;
    // When the search returns false the current filter and record stay as they are. Otherwise the
    // chosen Id replaces the opening filter: Id 15 gives Cashback.Id = 15, a single rule.
    if (GetBusca().Cashback(c))
        Filtrar(dsMestre, QStringLiteral("Cashback.Id = ") + QString::number(c.Id));
}

TFCadCashback* ExibirCadCashback()
{
    return ShowForm<TFCadCashback>(nullptr);
}
