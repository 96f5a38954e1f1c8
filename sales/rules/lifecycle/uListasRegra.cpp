/*
 * Builds the list pages of a rule form from definitions (TDefLista) and runs them: a definition
 * becomes a navigator, a grid and a detail dataset whose columns, joins and order follow the kind
 * of item it lists. Criar comes first for each list, then Preparar describes the lists created so
 * far and hooks their checks. Typed text, grid searches and locators all fill the columns of the
 * current row, and for horários and viagens the stored id is then resolved from them. Checks that
 * need just the row run before the post; those that read the rule's stored rows run inside the
 * write, under the rule's lock. The seccionamento buttons write many rows through the connection
 * and then reload the list.
 */
#include "uListasRegra.h"

#include "DataModule.h"
#include "Descontos.h"
#include "KyDBGrid.h"
#include "KyDBUtils.h"
#include "KyMessages.h"
#include "KyWaitDlg.h"
#include "KyZDataSet.h"
#include "KywwDBNavigator.h"
#include "ListasRegra.h"
#include "SqlTransaction.h"
#include "uBaseAssDB.h"
#include "uBusca.h"
#include "uCicloRegra.h"
#include "uEvento.h"
#include "uLayoutPagina.h"
#include "uLocalizarHorarioDlg.h"
#include "uLocalizarViagemDlg.h"

#include <QStyle>

namespace listasRegra {

// The stored texts of the Tipo column. Typing (EnumSetText) and the grid's pick list both use this
// list, so they accept the same values; the column's default, "Regra", has to stay one of them.
const QStringList STipos = {QStringLiteral("Regra"), QStringLiteral("Exceção")};
const QStringList SSentidos = {QStringLiteral("Ida"), QStringLiteral("Volta")};
const TSet<TKywwNavButtonStyle> kBotoes = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh};
// For columns that belong to the list's own table and are written on insert and on change, with
// history. Columns read from joined tables go without it: they are there to be shown or typed in,
// and what gets stored is the id they lead to.
constexpr TKyMetaFieldFlags kGravado = ffInsert | ffModify | ffHistory;

// For plain ASCII names only. Latin-1 turns each byte into one character, so an accented letter,
// two bytes in UTF-8, would come out as two wrong characters; captions and hints go through
// fromUtf8 instead.
QString S(const char* t)
{
    return QLatin1String(t);
}

} // namespace listasRegra

// The form is the QObject parent, so it deletes this object along with itself. No list exists yet
// at this point; Criar adds them one by one.
TListasRegra::TListasRegra(TFBaseAssDB* Form, TCicloRegra* Ciclo) : QObject(Form), F(Form), FCiclo(Ciclo)
{
    setObjectName(QStringLiteral("ListasRegra"));
}

// Layout rows and field definitions take const char*, while many names here are put together at
// run time, and a pointer into a temporary would dangle once its statement ends. The text is kept
// in FTextos and the pointer is good for as long as the entry stays there unchanged, so entries
// must not be edited or removed while a page or dataset uses them.
const char* TListasRegra::Guardar(const QByteArray& Texto)
{
    return FTextos.emplace_back(Texto).constData();
}

// Makes the controls and the dataset of one list, without columns or checks, which come in
// Preparar. The handlers set here and there keep the address of the new entry, so FListas must not
// move or drop its elements when more lists are added.
TListasRegra::TLista& TListasRegra::Criar(const TDefLista& Def)
{
    using namespace listasRegra;
    TLista& l = FListas.emplace_back();
    l.Def = Def;
    const QByteArray t(Def.Tabela);
    // The dataset comes before the page because MontarPagina takes l.Fonte, passed here, as the
    // page's source.
    l.DS = F->CriarDetalhe(Def.Tabela, l.Fonte, S(FCiclo->Variacao().ColunaRegra));
    l.DS->setIdField(QStringLiteral("Id"));
    // The order of these rows is the order on the page: navigator, the definition's own rows,
    // grid. l.Navegador and l.Grade are filled through Into, so they can be used only after
    // MontarPagina has run.
    std::vector<TKyLayoutRow> linhas = {
        {.Kind = ckNavigator, .Name = Guardar("nav" + t), .Buttons = kBotoes, .Into = &l.Navegador}};
    if (Def.Linhas)
        Def.Linhas(linhas);
    linhas.push_back({.Kind = ckGrid, .Name = Guardar("grd" + t), .Into = &l.Grade});
    l.Pagina = MontarPagina(F, {.Name = Guardar("pag" + t),
                                .Title = Def.Titulo,
                                .Subtitle = Def.Subtitulo,
                                .Source = l.Fonte,
                                .Rows = linhas});
    if (Def.Maiusculas)
        l.Grade->setCharCase(ecUpperCase);
    if (Def.Dica)
        l.Grade->setToolTip(QString::fromUtf8(Def.Dica));
    TLista* lista = &l;
    // One handler serves all the button columns; BuscarNaGrade finds out from the grid which
    // column was clicked.
    l.Grade->OnEditButtonClick = [this, lista](TDBGrid&) { BuscarNaGrade(*lista); };
    if (Def.Item == TItemLista::Viagem && Def.NovaViagem)
        if (TKywwNavButton* nova = l.Navegador->Button(nbsInsert))
            nova->setCaption(QStringLiteral("Nova"));
    // The locators run first, then the navigator's own insert saves their row and starts another
    // (unless the list takes only the locator's row).
    const auto fim = [so = Def.NovoSoLocalizador] {
        // EAbort leaves BeforeAction without an error message and keeps the navigator's own insert
        // from running. Without NovoSoLocalizador this does nothing and the insert goes on.
        if (so)
            throw EAbort();
    };
    // On insert, the locator's horário goes into a new row and is resolved there. A cancelled
    // locator also ends in fim: a list with NovoSoLocalizador then gets no row, while another list
    // goes on to the navigator's insert and an empty row to type in. Other buttons return at once
    // and keep their usual action.
    if (Def.Item == TItemLista::Horario)
        l.Navegador->BeforeAction = [this, lista, fim](TKywwNavButtonStyle s) {
            THorario h;
            if (s != nbsInsert)
                return;
            if (!LocalizarHorario(h, QString()))
                return fim();
            TKyZDataSet& ds = *lista->DS;
            ds.Append();
            ds.ForceValue(QStringLiteral("Linha_Codigo"), Variant(h.Linha.Codigo));
            ds.ForceValue(QStringLiteral("Horario_HoraSaida"), Variant(h.HoraSaida.timePart()));
            ds.ForceValue(QStringLiteral("Horario_Sentido"), Variant(h.Sentido));
            ResolverHorario(*lista);
            fim();
        };
    if (Def.Item == TItemLista::Viagem)
        l.Navegador->BeforeAction = [this, lista, fim](TKywwNavButtonStyle s) {
            TViagem v;
            if (s != nbsInsert)
                return;
            if (!LocalizarViagem(v, QString()))
                return fim();
            // These four values are exactly what ResolverViagem reads, so it is called once, after
            // the last of them. Date and time sit in separate fields, hence datePart and timePart,
            // which leave out the other half of the value.
            TKyZDataSet& ds = *lista->DS;
            ds.Append();
            ds.ForceValue(QStringLiteral("Linha_Codigo"), Variant(v.Linha.Codigo));
            ds.ForceValue(QStringLiteral("Viagem_DataSaida"), Variant(v.DataSaida.datePart()));
            ds.ForceValue(QStringLiteral("Viagem_HoraSaida"), Variant(v.HoraSaida.timePart()));
            ds.ForceValue(QStringLiteral("Horario_Sentido"), Variant(v.Horario_Sentido));
            ResolverViagem(*lista);
            fim();
        };
    return l;
}

// Call it once, after the last Criar: it walks the lists that exist now, and a list created later
// would have neither columns nor checks.
void TListasRegra::Preparar()
{
    for (TLista& l : FListas) {
        Descrever(l);
        TLista* lista = &l;
        // Hooked for frozen and open lists alike, since these checks look at the row alone and
        // need no lock.
        FEventos.Ligar(l.DS->BeforePost, [this, lista](DataSet&) { VerificarSalvar(*lista); });
        // Turns the database's duplicate key error into a message the user can read. Any other
        // error falls through the handler untouched.
        if (l.Def.ChaveDuplicada)
            l.DS->OnUpdateError = [](DataSet&, TUpdateKind, const ESqlError& e) {
                if (e.ErrorCode() == ErrorDuplicateKey)
                    RaiseError(QStringLiteral("Registro duplicado."));
            };
        if (l.Def.Congelada) {
            // LigarLista adds the freeze and runs VerificarGravacao inside the write's
            // transaction. The continue matters: going on would hook the same check a second time
            // below.
            FCiclo->LigarLista(l.DS, [this, lista] { VerificarGravacao(*lista); });
            continue;
        }
        // An open list still checks its row against the rule's stored rows under the rule's lock.
        FEventos.Ligar(l.DS, &TKyZDataSet::BeforeUpdate, [this, lista](DataSet&, TUpdateKind kind) {
            // Removing a row cannot create a duplicate or a conflict with the rows left, so a
            // delete needs no check. With id 0 there is no rule yet to lock or to compare with.
            if (kind == ukDelete || FCiclo->RegraAtual() == 0)
                return;
            // The lock has to come before the reading. In the other order two users adding the
            // same item to one rule could both find no duplicate and both write it.
            BloquearRegra(*lista->DS->Connection(), FCiclo->Variacao(), FCiclo->RegraAtual());
            VerificarGravacao(*lista);
        });
    }
}

// Puts the columns together in campos, in this order: id and rule, the columns of the item kind,
// percentage, type. Most kinds follow one pattern: a hidden _Id column that is stored, a _Codigo
// column the user types in and whose handler fills the id, and a read-only name or description
// from a join.
void TListasRegra::Descrever(TLista& L)
{
    using namespace listasRegra;
    TEvento& evento = GetEvento();
    const TDefLista& d = L.Def;
    const QByteArray t(d.Tabela);
    const QByteArray regra(FCiclo->Variacao().ColunaRegra);
    // Qualifies a column with the list's table, as in "DescontoLinha.Id" for a table
    // DescontoLinha. The joined tables have an Id too, so a bare name would be ambiguous in the
    // query.
    const auto c = [&](const char* coluna) { return Guardar(t + "." + coluna); };
    TKyZDataSet* ds = L.DS;
    TLista* lista = &L;
    // The rule's column has ffInsert but not ffModify: it is written when the row is created and a
    // later edit does not move the row to another rule.
    std::vector<TKyMetaFieldDef> campos = {
        {.FieldName = "Id", .Origin = c("Id"), .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = Guardar(regra),
         .Origin = c(regra.constData()),
         .DataType = ftInteger,
         .Flags = ffInsert | ffReadOnly | ffHide | ffHistory},
    };
    const auto mais = [&campos](std::initializer_list<TKyMetaFieldDef> novos) {
        campos.insert(campos.end(), novos.begin(), novos.end());
    };
    const char* juncoes = nullptr;
    const char* ordem = c("Id");
    // Used by the Horario and Viagem joins. With JuncoesExternas a row whose item id is null or
    // matches nothing still appears, with its item columns empty; with inner joins it would be
    // left out of the list.
    const QByteArray junta = d.JuncoesExternas ? "LEFT " : "";
    // Goes on the hidden Horario_Id or Viagem_Id. When it is ffRequired, a row whose typed line,
    // time and direction match nothing cannot be posted, because the id is still null;
    // ItemOpcional lifts that.
    const unsigned itemExigido = d.ItemOpcional ? 0u : unsigned(ffRequired);
    const QByteArray agencia(d.CampoAgencia);
    // Field names made from the definition's prefix: a CampoAgencia of "Agencia" gives Agencia_Id,
    // Agencia_Codigo and Agencia_Nome. VerificarDuplicado and BuscarNaGrade build the same names
    // again, so the suffixes must agree in all three places.
    const char* agenciaId = Guardar(agencia + "_Id");
    const char* agenciaCodigo = Guardar(agencia + "_Codigo");
    const char* agenciaNome = Guardar(agencia + "_Nome");
    // Makes the typing handler for one end of an itinerary: "SeccInicial" leads to SeccInicial_Id,
    // SeccInicial_Codigo and SeccInicial_Nome. The prefix is captured by value because the handler
    // outlives this call; evento refers to the object GetEvento returned, which has to outlive the
    // dataset.
    const auto secao = [ds, &evento](const QString& p) {
        return [ds, &evento, p](Field&, const QString& texto) {
            evento.SeccionamentoSetText(*ds, p + QStringLiteral("_Id"), p + QStringLiteral("_Codigo"),
                                        p + QStringLiteral("_Nome"), texto, false);
        };
    };
    // Typing handler of the line code for horários and viagens. An id resolved for the old line no
    // longer fits the new one, so the function handed on resolves it again, through the resolver
    // that suits the list.
    const auto linhaCodigo = [this, lista](bool Viagem) {
        return [this, lista, Viagem](Field& f, const QString& texto) {
            DefinirLinhaCodigoLista(DM->Connection, f, texto, [this, lista, Viagem] {
                if (Viagem)
                    ResolverViagem(*lista);
                else
                    ResolverHorario(*lista);
            });
        };
    };
    // clang-format off
    switch (d.Item) {
    case TItemLista::Linha:
        // Seccionamento is joined twice under two aliases because a line refers to it for both its
        // ends; the description is made from the two names, as "A x B".
        juncoes = Guardar("LEFT JOIN Linha ON Linha.Id = " + t + ".Linha_Id"
                          " LEFT JOIN Seccionamento AS Origem ON Origem.Id = Linha.SeccionamentoOrigem_Id"
                          " LEFT JOIN Seccionamento AS Destino ON Destino.Id = Linha.SeccionamentoDestino_Id");
        mais({
            {.FieldName = "Linha_Id", .Origin = c("Linha_Id"), .DataType = ftInteger, .DisplayLabel = "Linha",
             .Flags = kGravado | ffHide},
            {.FieldName = "Linha_Codigo", .Origin = "Linha.Codigo", .DataType = ftString, .Size = 10,
             .DisplayLabel = "Código", .DisplayWidth = 8, .Flags = ffRequired,
             .OnSetText = [ds, &evento](Field&, const QString& texto) {
                 evento.LinhaSetText(*ds, QStringLiteral("Linha_Id"), QStringLiteral("Linha_Codigo"),
                                     QStringLiteral("Linha_Descricao"), texto);
             }},
            {.FieldName = "Linha_Descricao", .Origin = "CONCAT(Origem.Nome, ' x ', Destino.Nome)", .DataType = ftString,
             .Size = 255, .DisplayLabel = "Descrição da linha", .DisplayWidth = 60, .Flags = ffReadOnly},
        });
        break;
    case TItemLista::Categoria:
        juncoes = Guardar("LEFT JOIN TipoVeiculo ON TipoVeiculo.Id = " + t + ".TipoVeiculo_Id");
        // The user types the id itself here, so TipoVeiculo_Id is at once the visible, the
        // required and the stored column, and there is no separate code column.
        mais({
            {.FieldName = "TipoVeiculo_Id", .Origin = c("TipoVeiculo_Id"), .DataType = ftInteger,
             .DisplayLabel = "Tipo de veículo", .DisplayWidth = 10, .Flags = kGravado | ffRequired,
             .OnSetText = [ds, &evento](Field& f, const QString& texto) {
                 evento.LookupSetText(f, ds->FieldByName(QStringLiteral("TipoVeiculo_Descricao")), QStringLiteral("Id"),
                                      QStringLiteral("Descricao_Empresa"), QStringLiteral("TipoVeiculo"), QString(),
                                      texto.trimmed(),
                                      QStringLiteral("Tipo de veículo não cadastrado ou indisponível: %d"));
             }},
            {.FieldName = "TipoVeiculo_Descricao", .Origin = "TipoVeiculo.Descricao_Empresa", .DataType = ftString,
             .Size = 100, .DisplayLabel = "Descrição tipo veículo", .DisplayWidth = 58, .Flags = ffReadOnly},
        });
        break;
    case TItemLista::Horario:
        // Only Horario_Id is stored. Line, time and direction come from the joined tables and
        // serve to find that id, whichever of them the user changes.
        juncoes = Guardar(junta + "JOIN Horario ON Horario.Id = " + t + ".Horario_Id " + junta
                          + "JOIN Linha ON Linha.Id = Horario.Linha_Id");
        mais({
            {.FieldName = "Horario_Id", .Origin = c("Horario_Id"), .DataType = ftInteger, .DisplayLabel = "Horário",
             .Flags = kGravado | ffHide | itemExigido},
            {.FieldName = "Linha_Codigo", .Origin = "Linha.Codigo", .DataType = ftString, .Size = 10,
             .DisplayLabel = "Linha", .DisplayWidth = 8, .Flags = ffRequired, .OnSetText = linhaCodigo(false)},
            {.FieldName = "Horario_HoraSaida", .Origin = "Horario.HoraSaida", .DataType = ftTime,
             .DisplayLabel = "Hora saída", .DisplayWidth = 8, .Flags = ffRequired,
             .OnGetText = std::bind_front(&TEvento::HoraGetText, &evento),
             .OnSetText = [this, lista, &evento](Field& f, const QString& texto) {
                 // The value has to be in the field before the resolver runs, since the resolver
                 // reads the fields and not the text. The handlers of the other parts of a horário
                 // or viagem keep the same order.
                 evento.HoraSetText(f, texto.trimmed());
                 ResolverHorario(*lista);
             }},
            {.FieldName = "Horario_Sentido", .Origin = "Horario.Sentido", .DataType = ftString, .Size = 10,
             .DisplayLabel = "Sentido", .DisplayWidth = 8, .Flags = ffRequired,
             .OnSetText = [this, lista, &evento](Field& f, const QString& texto) {
                 evento.EnumSetText(f, texto.trimmed(), SSentidos);
                 ResolverHorario(*lista);
             }},
            {.FieldName = "Horario_Descricao", .Origin = "Func_HorarioDescricao(Horario.Id)", .DataType = ftString,
             .Size = 255, .DisplayLabel = "Descrição", .DisplayWidth = 40, .Flags = ffReadOnly},
        });
        break;
    case TItemLista::Viagem:
        // Viagem leads to Horario and Horario to Linha, so all three joins must be of the same
        // kind: an inner JOIN after a LEFT JOIN would compare with a null id and drop the very row
        // the LEFT JOIN had kept.
        juncoes = Guardar(junta + "JOIN Viagem ON Viagem.Id = " + t + ".Viagem_Id " + junta
                          + "JOIN Horario ON Horario.Id = Viagem.Horario_Id " + junta
                          + "JOIN Linha ON Linha.Id = Horario.Linha_Id");
        mais({
            {.FieldName = "Viagem_Id", .Origin = c("Viagem_Id"), .DataType = ftInteger, .DisplayLabel = "Viagem",
             .Flags = kGravado | ffHide | itemExigido},
            {.FieldName = "Linha_Codigo", .Origin = "Linha.Codigo", .DataType = ftString, .Size = 10,
             .DisplayLabel = "Linha", .DisplayWidth = 8, .Flags = ffRequired, .OnSetText = linhaCodigo(true)},
            {.FieldName = "Viagem_DataSaida", .Origin = "Viagem.DataSaida", .DataType = ftDate,
             .DisplayLabel = "Data saída", .DisplayWidth = 10, .Flags = ffRequired,
             .OnGetText = std::bind_front(&TEvento::DataGetText, &evento),
             .OnSetText = [this, lista, &evento](Field& f, const QString& texto) {
                 evento.DataSetText(f, texto.trimmed());
                 ResolverViagem(*lista);
             }},
            {.FieldName = "Viagem_HoraSaida", .Origin = "Viagem.HoraSaida", .DataType = ftTime,
             .DisplayLabel = "Hora saída", .DisplayWidth = 8, .Flags = ffRequired,
             .OnGetText = std::bind_front(&TEvento::HoraGetText, &evento),
             .OnSetText = [this, lista, &evento](Field& f, const QString& texto) {
                 evento.HoraSetText(f, texto.trimmed());
                 ResolverViagem(*lista);
             }},
            {.FieldName = "Horario_Sentido", .Origin = "Horario.Sentido", .DataType = ftString, .Size = 10,
             .DisplayLabel = "Sentido", .DisplayWidth = 8, .Flags = ffRequired,
             .OnSetText = [this, lista, &evento](Field& f, const QString& texto) {
                 evento.EnumSetText(f, texto.trimmed(), SSentidos);
                 ResolverViagem(*lista);
             }},
            {.FieldName = "Viagem_Descricao", .Origin = "Func_ViagemDescricao(Viagem.Id)", .DataType = ftString,
             .Size = 255, .DisplayLabel = "Descrição", .DisplayWidth = 40, .Flags = ffReadOnly},
        });
        break;
    case TItemLista::Itinerario:
        // Field and column names differ here: the field SeccInicial_Id holds the column
        // Seccionamento_Id_Inicial. Code that compares with stored rows, as VerificarDuplicado
        // does, needs both names.
        juncoes = Guardar("LEFT JOIN Seccionamento AS SeccInicial ON SeccInicial.Id = " + t + ".Seccionamento_Id_Inicial"
                          " LEFT JOIN Seccionamento AS SeccFinal ON SeccFinal.Id = " + t + ".Seccionamento_Id_Final");
        ordem = "SeccInicial.Codigo, SeccFinal.Codigo";
        mais({
            {.FieldName = "SeccInicial_Id", .Origin = c("Seccionamento_Id_Inicial"), .DataType = ftInteger,
             .DisplayLabel = "Origem", .Flags = kGravado | ffHide},
            {.FieldName = "SeccInicial_Codigo", .Origin = "SeccInicial.Codigo", .DataType = ftString, .Size = 10,
             .DisplayLabel = "Origem", .DisplayWidth = 8, .Flags = ffRequired,
             .OnSetText = secao(QStringLiteral("SeccInicial"))},
            {.FieldName = "SeccInicial_Nome", .Origin = "SeccInicial.Nome", .DataType = ftString, .Size = 100,
             .DisplayLabel = "Nome", .DisplayWidth = 25, .Flags = ffReadOnly},
            {.FieldName = "SeccFinal_Id", .Origin = c("Seccionamento_Id_Final"), .DataType = ftInteger,
             .DisplayLabel = "Destino", .Flags = kGravado | ffHide},
            {.FieldName = "SeccFinal_Codigo", .Origin = "SeccFinal.Codigo", .DataType = ftString, .Size = 10,
             .DisplayLabel = "Destino", .DisplayWidth = 8, .Flags = ffRequired,
             .OnSetText = secao(QStringLiteral("SeccFinal"))},
            {.FieldName = "SeccFinal_Nome", .Origin = "SeccFinal.Nome", .DataType = ftString, .Size = 100,
             .DisplayLabel = "Nome", .DisplayWidth = 25, .Flags = ffReadOnly},
        });
        break;
    case TItemLista::Agencia:
        // ColunaAgencia names the database column and CampoAgencia the prefix of the dataset's
        // fields, so lists with different columns can share this case.
        juncoes = Guardar("LEFT JOIN Seccionamento AS SeccAgencia ON SeccAgencia.Id = " + t + "." + d.ColunaAgencia);
        mais({
            {.FieldName = agenciaId, .Origin = c(d.ColunaAgencia), .DataType = ftInteger, .DisplayLabel = "Agência",
             .Flags = kGravado | ffHide},
            {.FieldName = agenciaCodigo, .Origin = "SeccAgencia.Codigo", .DataType = ftString, .Size = 10,
             .DisplayLabel = d.RotuloAgencia, .DisplayWidth = 8, .Flags = ffRequired,
             .OnSetText = [ds, &evento, qualquer = d.AgenciaQualquer, agencia = S(d.CampoAgencia)](
                              Field&, const QString& texto) {
                 const QString id = agencia + QStringLiteral("_Id");
                 const QString codigo = agencia + QStringLiteral("_Codigo");
                 const QString nome = agencia + QStringLiteral("_Nome");
                 // BuscarNaGrade makes the same choice between its two searches. Change both
                 // together, or the grid's button could offer what typing refuses.
                 if (qualquer)
                     evento.SeccionamentoSetText(*ds, id, codigo, nome, texto, false);
                 else
                     evento.SeccionamentoAgenciaSetText(*ds, id, codigo, nome, texto, false);
             }},
            {.FieldName = agenciaNome, .Origin = "SeccAgencia.Nome", .DataType = ftString, .Size = 100,
             .DisplayLabel = d.RotuloNomeAgencia, .DisplayWidth = 25, .Flags = ffReadOnly},
        });
        if (d.QuantidadeAgencia)
            mais({{.FieldName = "QuantidadeMaxima", .Origin = c("QuantidadeMaxima"), .DataType = ftInteger,
                   .DisplayLabel = "Quantidade", .DisplayWidth = 12, .DefaultValue = 0, .Flags = kGravado | ffRequired}});
        break;
    case TItemLista::Funcionario:
        // The subselect joins the person with the employee record, so that code and name come from
        // one alias. The join is inner: a row whose person has no PessoaFuncionario record does
        // not show in the list.
        juncoes = Guardar("JOIN (SELECT Pessoa.Id, PessoaFuncionario.Codigo, Pessoa.NomeUsual"
                          " FROM Pessoa JOIN PessoaFuncionario ON PessoaFuncionario.Pessoa_Id = Pessoa.Id)"
                          " AS Funcionario ON Funcionario.Id = " + t + ".Pessoa_Id_Funcionario");
        mais({
            {.FieldName = "Funcionario_Id", .Origin = c("Pessoa_Id_Funcionario"), .DataType = ftInteger,
             .DisplayLabel = "Funcionário", .Flags = kGravado | ffHide},
            {.FieldName = "Funcionario_Codigo", .Origin = "Funcionario.Codigo", .DataType = ftString, .Size = 10,
             .DisplayLabel = "Código", .DisplayWidth = 10, .Flags = ffRequired,
             .OnSetText = [ds, &evento, soDigitos = d.FuncionarioSoDigitos](Field&, const QString& texto) {
                 // With FuncionarioSoDigitos everything but digits is dropped, so "12.345-6" is
                 // looked up as "123456"; otherwise the text goes on as typed.
                 QString digitos;
                 for (const QChar ch : texto)
                     if (!soDigitos || ch.isDigit())
                         digitos += ch;
                 evento.FuncionarioSetText(*ds, QStringLiteral("Funcionario_Id"), QStringLiteral("Funcionario_Codigo"),
                                           QString(), QStringLiteral("Funcionario_Nome"), digitos, QString());
             }},
            {.FieldName = "Funcionario_Nome", .Origin = "Funcionario.NomeUsual", .DataType = ftString, .Size = 100,
             .DisplayLabel = "Nome", .DisplayWidth = 30, .Flags = ffReadOnly},
        });
        break;
    case TItemLista::Poltrona:
        // Two forms of the seat column: with points it is text holding a whole number, without
        // them an integer. As text "10" would sort before "2", and here the rows go by Id; the
        // integer form below sorts by the seat itself.
        if (d.PontosPoltrona) {
            ordem = c("Id");
            mais({
                {.FieldName = "Poltrona", .Origin = c("Poltrona"), .DataType = ftString, .Size = 12,
                 .DisplayLabel = "Poltrona", .DisplayWidth = 12, .Flags = kGravado | ffRequired,
                 .OnSetText = [](Field& f, const QString& texto) {
                     const QString t = texto.trimmed();
                     if (t.isEmpty()) {
                         f.Clear();
                         return;
                     }
                     bool numero = false;
                     // Accepts whole numbers from zero up and stores them in one form: "007"
                     // becomes "7", which lets the duplicate check see both as the same seat. "-5"
                     // fails on the sign of n, "12a" and numbers too large fail the conversion,
                     // and "+5", which toLongLong would accept, is refused by the test for the
                     // plus sign.
                     const qlonglong n = t.toLongLong(&numero);
                     if (!numero || n < 0 || t.contains(QLatin1Char('+')))
                         RaiseFieldErrorFmt(&f, QStringLiteral("Valor inválido no campo '%s'"), {f.DisplayLabel()});
                     f.setAsString(QString::number(n));
                 }},
                {.FieldName = "Pontos", .Origin = c("Pontos"), .DataType = ftInteger, .DisplayLabel = "Pontos",
                 .DisplayWidth = 12, .DefaultValue = 0, .Flags = kGravado | ffRequired},
            });
            break;
        }
        ordem = c("Poltrona");
        mais({{.FieldName = "Poltrona", .Origin = c("Poltrona"), .DataType = ftInteger, .DisplayLabel = "Poltrona",
               .DisplayWidth = 10, .Flags = kGravado | ffRequired}});
        break;
    }
    // LarguraPercentual is both the column's width and its switch: at 0 the list has no
    // Percentagem field, and VerificarSalvar tests the same condition before it reads the field.
    if (d.LarguraPercentual > 0)
        mais({{.FieldName = "Percentagem", .Origin = c("Percentagem"), .DataType = ftCurrency,
               .DisplayFormat = "#,##0.00%", .DisplayLabel = "Percentual", .DisplayWidth = d.LarguraPercentual,
               .DefaultValue = 0, .Flags = kGravado | ffRequired}});
    // With Oculto the column exists but is hidden, so new rows are stored with the default
    // "Regra". A definition that sets RegraExcecao needs a Tipo other than Nenhum, because
    // VerificarGravacao reads this field.
    if (d.Tipo != TTipoLista::Nenhum)
        mais({{.FieldName = "Tipo", .Origin = c("Tipo"), .DataType = ftString, .Size = 10, .DisplayLabel = "Tipo",
               .DisplayWidth = d.LarguraTipo, .DefaultValue = "Regra",
               .Flags = kGravado | ffRequired | (d.Tipo == TTipoLista::Oculto ? unsigned(ffHide) : 0u),
               .OnSetText = [&evento](Field& f, const QString& texto) { evento.EnumSetText(f, texto.trimmed(), STipos); }}});
    // clang-format on
    for (const auto& [campo, largura] : d.Larguras)
        for (TKyMetaFieldDef& f : campos)
            if (qstrcmp(f.FieldName, campo) == 0)
                f.DisplayWidth = largura;
    // The definition's own Ordem wins over the order of the item kind, which in turn replaces the
    // order by Id. The field definitions are local to this call but their texts are literals, kept
    // by Guardar or taken from the definition, whose own texts must live as long as the dataset.
    ds->Metadata().Describe({.TableName = d.Tabela, .Joins = juncoes, .Order = d.Ordem ? d.Ordem : ordem}, {});
    for (const TKyMetaFieldDef& campo : campos)
        ds->Metadata().AddFields({campo});

    // The grid's buttons and pick lists, once its columns exist.
    FEventos.Ligar(ds->AfterOpen, [lista](DataSet&) {
        TKyDBGrid& g = *lista->Grade;
        const TItemLista item = lista->Def.Item;
        const auto botao = [&g](const char* campo) { g.SetButtonStyle(S(campo), cbsEllipsis); };
        // The columns that get a button here are the ones BuscarNaGrade tests for. A button
        // without a branch there would do nothing when clicked.
        switch (item) {
        case TItemLista::Linha: botao("Linha_Codigo"); break;
        case TItemLista::Categoria: botao("TipoVeiculo_Id"); break;
        case TItemLista::Horario:
        case TItemLista::Viagem:
            botao("Linha_Codigo");
            botao(item == TItemLista::Horario ? "Horario_HoraSaida" : "Viagem_HoraSaida");
            g.SetPickList(QStringLiteral("Horario_Sentido"), SSentidos);
            break;
        case TItemLista::Itinerario:
            botao("SeccInicial_Codigo");
            botao("SeccFinal_Codigo");
            break;
        case TItemLista::Agencia:
            g.SetButtonStyle(S(lista->Def.CampoAgencia) + QStringLiteral("_Codigo"), cbsEllipsis);
            break;
        case TItemLista::Funcionario: botao("Funcionario_Codigo"); break;
        case TItemLista::Poltrona: break;
        }
        if (lista->Def.Tipo == TTipoLista::Visivel)
            g.SetPickList(QStringLiteral("Tipo"), STipos);
    });
}

// Runs in BeforePost, so an error raised here leaves the row unposted and nothing has reached the
// database. It looks at the current row alone.
void TListasRegra::VerificarSalvar(TLista& L)
{
    TKyZDataSet& ds = *L.DS;
    // Only equal ends are refused: 12 to 12 fails, while 12 to 15 and 15 to 12 pass and count as
    // two different itineraries.
    if (L.Def.Item == TItemLista::Itinerario
        && ds.FieldByName(QStringLiteral("SeccInicial_Id")).Value().toInt()
               == ds.FieldByName(QStringLiteral("SeccFinal_Id")).Value().toInt())
        RaiseError(QStringLiteral("Não é permitido itinerário com seccionamento inicial e final iguais."));
    if (L.Def.LarguraPercentual > 0)
        VerificarPercentualDesconto(ds.FieldByName(QStringLiteral("Percentagem")), QStringLiteral("Percentual"));
    // The grid's upper case applies to what is typed in it; this also covers values that code or a
    // search put into the row.
    if (L.Def.Maiusculas)
        UpperCaseFields(ds);
}

// Called inside the write's transaction once the rule is locked, either through LigarLista or from
// the hook in Preparar. The lock keeps the stored rows it reads from changing between the check
// and the write, so do not call it outside of one.
void TListasRegra::VerificarGravacao(TLista& L)
{
    TKyZDataSet& ds = *L.DS;
    SqlConnection& c = *ds.Connection();
    const TVariacaoRegra& v = FCiclo->Variacao();
    const int regra = FCiclo->RegraAtual();
    if (L.Def.RegraExcecao)
        VerificarRegraExcecaoLista(c, v, L.Def.Tabela, regra, ds.FieldByName(QStringLiteral("Tipo")).AsString(),
                                   MsgRegraExcecao);
    if (L.Def.Duplicado)
        VerificarDuplicado(L);
    // Comes last, so the definition's own step sees only a change that has passed the checks
    // above; a new row does not trigger it.
    if (L.Def.AoAlterar && ds.State() == TDataSetState::dsEdit)
        L.Def.AoAlterar(ds);
}

// Works out which columns make two rows of the list the same item. Each pair holds the database
// column, used to search the stored rows, and the dataset field that has the current value.
void TListasRegra::VerificarDuplicado(TLista& L)
{
    TKyZDataSet& ds = *L.DS;
    // Declared outside the switch because chave keeps a pointer into this text until the values
    // have been read.
    const QByteArray agenciaId = QByteArray(L.Def.CampoAgencia) + "_Id";
    std::vector<std::pair<const char*, const char*>> chave;
    switch (L.Def.Item) {
    case TItemLista::Linha: chave = {{"Linha_Id", "Linha_Id"}}; break;
    case TItemLista::Categoria: chave = {{"TipoVeiculo_Id", "TipoVeiculo_Id"}}; break;
    case TItemLista::Horario: chave = {{"Horario_Id", "Horario_Id"}}; break;
    case TItemLista::Viagem: chave = {{"Viagem_Id", "Viagem_Id"}}; break;
    case TItemLista::Itinerario:
        // Both ends together form the key, so 12 to 15 and 12 to 18 may stand in the same rule,
        // but 12 to 15 twice may not.
        chave = {{"Seccionamento_Id_Inicial", "SeccInicial_Id"}, {"Seccionamento_Id_Final", "SeccFinal_Id"}};
        break;
    case TItemLista::Agencia: chave = {{L.Def.ColunaAgencia, agenciaId.constData()}}; break;
    case TItemLista::Funcionario: chave = {{"Pessoa_Id_Funcionario", "Funcionario_Id"}}; break;
    case TItemLista::Poltrona: chave = {{"Poltrona", "Poltrona"}}; break;
    }
    std::vector<std::pair<const char*, Variant>> valores;
    for (const auto& [coluna, campo] : chave)
        valores.emplace_back(coluna, ds.FieldByName(QLatin1String(campo)).Value());
    // An edited row passes its own id so that it is not taken for a duplicate of itself. A new row
    // has no stored counterpart to leave out and passes 0.
    const int id = ds.State() == TDataSetState::dsInsert ? 0 : ds.FieldByName(QStringLiteral("Id")).AsInteger();
    VerificarDuplicadoLista(*ds.Connection(), FCiclo->Variacao(), L.Def.Tabela, FCiclo->RegraAtual(), id, valores,
                            L.Def.MsgDuplicado);
}

void TListasRegra::ResolverHorario(TLista& L)
{
    ResolverHorarioLista(*L.DS);
}

// Finds the viagem that matches the line, direction, date and time in the row and stores its id
// and description. It runs after each part is entered, so finding nothing while the row is
// incomplete is normal and raises no error.
void TListasRegra::ResolverViagem(TLista& L)
{
    TKyZDataSet& ds = *L.DS;
    // Cleared before the search, so that a failed one cannot leave the previous viagem's id beside
    // the new text. If the user changes 08:00 to 09:00 and no viagem leaves then, the id stays
    // null.
    ds.ForceValue(QStringLiteral("Viagem_Id"), Variant::null());
    ds.ForceValue(QStringLiteral("Viagem_Descricao"), Variant::null());
    const auto v = ResolverViagemDesconto(*ds.Connection(), ds.FieldByName(QStringLiteral("Linha_Codigo")).AsString(),
                                          ds.FieldByName(QStringLiteral("Horario_Sentido")).AsString(),
                                          ds.FieldByName(QStringLiteral("Viagem_DataSaida")).Value(),
                                          ds.FieldByName(QStringLiteral("Viagem_HoraSaida")).Value());
    if (!v)
        return;
    ds.ForceValue(QStringLiteral("Viagem_Id"), Variant(v->Id));
    ds.ForceValue(QStringLiteral("Viagem_Descricao"), Variant(v->Descricao));
}

// Handles a click on a grid button: the list's kind picks the branch, the current column picks the
// search, and the result goes into the row. A cancelled search returns before anything is written.
void TListasRegra::BuscarNaGrade(TLista& L)
{
    TKyZDataSet& ds = *L.DS;
    TKyDBGrid& g = *L.Grade;
    TBusca& busca = GetBusca();
    switch (L.Def.Item) {
    case TItemLista::Linha: {
        TLinha l;
        // The column is tested first, as the search opens only if that test succeeds. Id, code and
        // description are filled together from the result, so no further lookup is needed.
        if (BuscaNaColuna(g, "Linha_Codigo") && busca.Linha(l, false))
            PreencherDaBusca(ds, {{"Linha_Id", Variant(l.Id)},
                                  {"Linha_Codigo", Variant(l.Codigo)},
                                  {"Linha_Descricao", Variant(l.Descricao)}});
        return;
    }
    case TItemLista::Categoria: {
        TTipoVeiculo t;
        if (BuscaNaColuna(g, "TipoVeiculo_Id") && busca.TipoVeiculo(t, false))
            PreencherDaBusca(ds, {{"TipoVeiculo_Id", Variant(t.Id)}, {"TipoVeiculo_Descricao", Variant(t.Descricao)}});
        return;
    }
    case TItemLista::Horario:
    case TItemLista::Viagem: {
        const bool viagem = L.Def.Item == TItemLista::Viagem;
        if (BuscaNaColuna(g, "Linha_Codigo")) {
            TLinha l;
            if (!busca.Linha(l, false))
                return;
            // Only the line changes; time and direction stay as they were, so the row must be
            // resolved again, and its id ends up null if the new line has no such departure.
            PreencherDaBusca(ds, {{"Linha_Codigo", Variant(l.Codigo)}});
            viagem ? ResolverViagem(L) : ResolverHorario(L);
            return;
        }
        if (viagem) {
            TViagem v;
            if (!BuscaNaColuna(g, "Viagem_HoraSaida") || !LocalizarViagem(v, QString()))
                return;
            PreencherDaBusca(ds, {{"Linha_Codigo", Variant(v.Linha.Codigo)},
                                  {"Viagem_DataSaida", Variant(v.DataSaida.datePart())},
                                  {"Viagem_HoraSaida", Variant(v.HoraSaida.timePart())},
                                  {"Horario_Sentido", Variant(v.Horario_Sentido)}});
            ResolverViagem(L);
            return;
        }
        if (!BuscaNaColuna(g, "Horario_HoraSaida"))
            return;
        THorario h;
        const QString linha = ds.Active() ? ds.FieldByName(QStringLiteral("Linha_Codigo")).AsString() : QString();
        // A row that already has a line searches among that line's horários; without one, or with
        // the dataset closed, the general locator opens and the line comes from its result.
        if (!(linha.isEmpty() ? LocalizarHorario(h, QString()) : busca.HorarioLinha(h, linha)))
            return;
        // If the result carries no line code, the one that was in the row is kept, so the line is
        // not blanked just before ResolverHorario reads it.
        PreencherDaBusca(ds, {{"Linha_Codigo", Variant(h.Linha.Codigo.isEmpty() ? linha : h.Linha.Codigo)},
                              {"Horario_HoraSaida", Variant(h.HoraSaida.timePart())},
                              {"Horario_Sentido", Variant(h.Sentido)}});
        ResolverHorario(L);
        return;
    }
    case TItemLista::Itinerario:
        // Tries the two ends in turn: continue moves on when the clicked column is not this end's,
        // and both a cancelled search and a filled row leave the method.
        for (const char* papel : {"SeccInicial", "SeccFinal"}) {
            const QByteArray codigo = QByteArray(papel) + "_Codigo";
            if (!BuscaNaColuna(g, codigo.constData()))
                continue;
            TSeccionamento s;
            if (!busca.Seccionamento(s, false))
                return;
            // These names are held in locals because the list passed to PreencherDaBusca contains
            // only pointers into them.
            const QByteArray id = QByteArray(papel) + "_Id";
            const QByteArray nome = QByteArray(papel) + "_Nome";
            PreencherDaBusca(ds, {{id.constData(), Variant(s.Id)},
                                  {codigo.constData(), Variant(s.Codigo)},
                                  {nome.constData(), Variant(s.Nome)}});
            return;
        }
        return;
    case TItemLista::Agencia: {
        TSeccionamento s;
        const QByteArray a(L.Def.CampoAgencia);
        const QByteArray id = a + "_Id", codigo = a + "_Codigo", nome = a + "_Nome";
        if (!BuscaNaColuna(g, codigo.constData()))
            return;
        if (L.Def.AgenciaQualquer ? busca.Seccionamento(s, false) : busca.SeccionamentoAgencia(s, false))
            PreencherDaBusca(ds, {{id.constData(), Variant(s.Id)},
                                  {codigo.constData(), Variant(s.Codigo)},
                                  {nome.constData(), Variant(s.Nome)}});
        return;
    }
    case TItemLista::Funcionario: {
        TFuncionario f;
        if (BuscaNaColuna(g, "Funcionario_Codigo") && busca.Funcionario(f, false, QString()))
            PreencherDaBusca(ds, {{"Funcionario_Id", Variant(f.Id)},
                                  {"Funcionario_Codigo", Variant(f.Codigo)},
                                  {"Funcionario_Nome", Variant(f.NomeUsual)}});
        return;
    }
    case TItemLista::Poltrona: return;
    }
}

namespace listasRegra {

// Tells the bulk functions which table and column to write and whether the list is under the
// freeze. They get a connection and not the dataset, so the dataset's hooks do not see their rows
// and the freeze has to travel as a flag. ColunaAgencia must be set for such a list.
TListaSeccionamentos listaSeccionamentos(const TListasRegra::TLista& L)
{
    return {L.Def.Tabela, L.Def.ColunaAgencia, L.Def.Congelada};
}

TKywwNavButton* botao(TKywwDBNavigator* Nav, const char* Nome, const char* Texto, const char* Dica,
                      QStyle::StandardPixmap Figura, std::function<void()> Clique)
{
    TKywwNavButton* b =
        Nav->AddButton(QLatin1String(Nome), QString::fromUtf8(Texto), Nav->style()->standardIcon(Figura));
    b->setHint(QString::fromUtf8(Dica));
    // The function is moved into the handler, which then owns it for the button's life; the sender
    // passed by the button is not needed.
    b->OnClick = [Clique = std::move(Clique)](QObject*) { Clique(); };
    return b;
}

} // namespace listasRegra

// Pass the entry that Criar returned and not a copy: its navigator must already exist, and the
// click uses the entry's address long after this call.
TKywwNavButton* TListasRegra::CriarBotaoUF(TLista& L, const char* Nome, const char* Texto)
{
    TLista* l = &L;
    return listasRegra::botao(L.Navegador, Nome, Texto, "Adicionar seccionamentos \r\npor unidade federativa",
                              QStyle::SP_DirIcon, [this, l] { AdicionarSeccionamentosUF(*l); });
}

TKywwNavButton* TListasRegra::CriarBotaoGrupo(TLista& L, const char* Nome)
{
    TLista* l = &L;
    return listasRegra::botao(L.Navegador, Nome, "Grupo", "Adicionar grupo\nde seccionamentos", QStyle::SP_DirOpenIcon,
                              [this, l] { AdicionarSeccionamentosGrupo(*l); });
}

// The question to the user is asked in LimparSeccionamentos itself, so calling that method
// directly asks it as well.
TKywwNavButton* TListasRegra::CriarBotaoLimpar(TLista& L, const char* Nome)
{
    TLista* l = &L;
    return listasRegra::botao(L.Navegador, Nome, "Limpar", "Excluir todos os \r\nseccionamentos", QStyle::SP_TrashIcon,
                              [this, l] { LimparSeccionamentos(*l); });
}

// Adds the seccionamentos that meet the condition to the current rule, shows the list from its
// first row and returns the count given by AdicionarSeccionamentosLista. The rule must have been
// saved: while it is being inserted its id is 0 and the user gets a message instead.
int TListasRegra::AdicionarSeccionamentos(TLista& L, const TCondicaoSeccionamentos& Condicao)
{
    const int regra = FCiclo->RegraAtual();
    if (regra == 0)
        RaiseError(SMsgRegraNenhumRegistro);
    TKyZDataSet& ds = *L.DS;
    // Saves a row still being edited, so that the reload below does not meet an open edit. If one
    // of its checks fails, the error leaves here before any seccionamento is added.
    if (ds.Active() && ds.IsEditing())
        ds.Post();
    TKyWaitDlg espera;
    espera.Show(QStringLiteral("Aguarde enquanto o sistema grava os dados..."));
    const int n = AdicionarSeccionamentosLista(*ds.Connection(), FCiclo->Variacao(),
                                               listasRegra::listaSeccionamentos(L), regra, Condicao);
    // The rows were written through the connection, so the dataset does not know of them until it
    // reads again.
    if (ds.Active())
        ds.RefreshAll();
    else
        ds.Open();
    ds.First();
    espera.Close();
    return n;
}

void TListasRegra::AdicionarSeccionamentosUF(TLista& L)
{
    TUF uf;
    if (GetBusca().UF(uf))
        AdicionarSeccionamentos(L, SeccionamentosDaUF(uf.Sigla));
}

void TListasRegra::AdicionarSeccionamentosGrupo(TLista& L)
{
    // The kind of grouping decides where the group comes from: 0 takes a list of polos, 1 a
    // registered group, and with any other value the button does nothing. An empty list or a
    // cancelled search adds nothing.
    switch (DM->Verificar_TipoGrupoSeccionamento()) {
    case 0: {
        TCEEM ceem;
        const QList<int> polos = DM->Verificar_ListaPoloIds(ceem);
        if (!polos.isEmpty())
            AdicionarSeccionamentos(L, SeccionamentosDosPolos(polos));
        return;
    }
    case 1: {
        TGrupoSeccionamento g;
        if (GetBusca().GrupoSeccionamento(g))
            AdicionarSeccionamentos(L, SeccionamentosDoGrupo(g.Id));
        return;
    }
    default: return;
    }
}

// Deletes all rows of the list for the current rule after asking. The rule's id is tested first,
// so nobody is asked to confirm a deletion when there is no rule.
void TListasRegra::LimparSeccionamentos(TLista& L)
{
    const int regra = FCiclo->RegraAtual();
    if (regra == 0)
        RaiseError(SMsgRegraNenhumRegistro);
    if (!ConfirmMsg(QStringLiteral("Deseja excluir todos registros?")))
        return;
    TKyZDataSet& ds = *L.DS;
    // Cancelled rather than posted, unlike when adding: the row would be deleted a moment later,
    // and its checks could stop the cleaning for nothing.
    if (ds.Active() && ds.IsEditing())
        ds.Cancel();
    TKyWaitDlg espera;
    espera.Show(QStringLiteral("Aguarde enquanto o sistema grava os dados..."));
    ExcluirTodosLista(*ds.Connection(), FCiclo->Variacao(), listasRegra::listaSeccionamentos(L), regra);
    // A closed dataset stays closed, since there are no rows left to show.
    if (ds.Active())
        ds.RefreshAll();
    espera.Close();
}
