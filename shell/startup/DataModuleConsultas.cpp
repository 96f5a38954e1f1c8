// The data module's shared look-ups and checks: one query or one parameter read each.

#include "DataModule.h"

#include "Exception.h"
#include "Formats.h"
#include "KyEditDlg.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyRadioDlg.h"
#include "KySessionInfo.h"
#include "KyStrUtils.h"
#include "SqlTransaction.h"
#include "uBusca.h"
#include "uParametro.h"
#include "uPoloSeccionamentoDlg.h"
#include "ValorDevidoSql.h"

namespace {

// Answers the data module's small questions, mostly with one statement run through KyScalar, its
// values bound by name and its result turned into an id, a text or a flag. Section names can be
// narrowed by FiltroSetor to the user's sector, and the session supplies the section or user where
// a method takes none. The contract, state and line checks return nothing: they raise an error to
// stop the caller. CancelarVigencia alone opens a transaction, and the rows it inserts are what
// VerificaRegraPorDataVigente leaves out. The receivables part only builds SQL text and leaves
// running it to the caller.
const QString SSemContrato = QStringLiteral("Não existe contrato vigente em %s para o seccionamento %s.");
const QString SBloqueado = QStringLiteral("Seccionamento %s bloqueado.\r\nFavor entrar em contato com o Comercial.");
const QString SEstadoNaoLiberado = QStringLiteral("Estado não liberado para este tipo de atendimento!");
const QString SRestricaoInternacional = QStringLiteral("Agência com restrição para venda nesta linha e sentido!");
const QString STipoBilheteNaoCadastrado = QStringLiteral("Tipo de bilhete não cadastrado ou indisponivel: %s");
const QString SJaCancelado = QStringLiteral("Este registro já foi cancelado.");

// The outer brackets make the three OR branches one term, so the filter can be joined to other
// conditions with AND. The names in angle brackets are text for FiltroSetor to replace, not bound
// parameters.
const QString SFiltroSetor = QStringLiteral(R"((<CampoSeccionamento_Id> = <Seccionamento_Id>
   OR <CampoSeccionamento_Id> IN
      (SELECT Seccionamento_Id
         FROM UsuarioSeccionamento
        WHERE Usuario_Id = <Usuario_Id>)
   OR <CampoSeccionamento_Id> IN
      (SELECT GrupoSeccionamentoItem.Seccionamento_Id
         FROM UsuarioGrupoSeccionamento
         JOIN GrupoSeccionamentoItem
           ON GrupoSeccionamentoItem.GrupoSeccionamento_Id = UsuarioGrupoSeccionamento.GrupoSeccionamento_Id
        WHERE UsuarioGrupoSeccionamento.Usuario_Id = <Usuario_Id>)))");

// A section's state, through its place.
const QString SSeccionamentoUF = QStringLiteral(R"(
  FROM Seccionamento
  JOIN Localidade ON Localidade.Id = Seccionamento.Localidade_Id
  JOIN UF ON UF.Id = Localidade.UF_Id)");

// A company by its code.
const QString SEmpresaPorCodigo = QStringLiteral(R"(
  FROM Pessoa
  JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Pessoa.Id
 WHERE PessoaEmpresa.Codigo = :Codigo)");

// The join of the departure-time members: a line's schedules with a trip on a date.
const QString SHorarioViagem = QStringLiteral(R"(
  FROM qbx.horario
  JOIN linha ON linha.id = horario.linha_id
  JOIN seccionamento AS origem ON origem.id = linha.SeccionamentoOrigem_Id
  JOIN seccionamento AS destino ON destino.id = linha.SeccionamentoDestino_Id
  JOIN viagem ON viagem.Horario_ID = horario.id
 WHERE linha.codigo = :pLinha
   AND viagem.datasaida = :pDataSaida
   AND upper(horario.sentido) = upper(:pSentido))");

} // namespace

// ---- Family 1: sector filter

bool TDM::RestringirSetor()
{
    // The permission is an exemption: a user who holds it sees every sector, and one who lacks it
    // is restricted.
    return !ActionList.Permitido("actNaoRestringirSetor");
}

QString TDM::FiltroSetor(const QString& CampoSeccionamento_Id)
{
    // An empty text means no restriction. A caller must therefore join it through something like
    // ConcatSep, as Seccionamento_Nome does; a fixed AND in front of it would leave broken SQL for
    // exempt users.
    if (!RestringirSetor())
        return QString();
    // The session's ids are integers; written as such, an empty value cannot break the SQL.
    QString f = ReplaceAllText(SFiltroSetor, QStringLiteral("<CampoSeccionamento_Id>"), CampoSeccionamento_Id);
    // The opening bracket is part of the searched text, so this replacement cannot hit the tail of
    // the longer field marker, whatever the order of the steps.
    f = ReplaceAllText(f, QStringLiteral("<Seccionamento_Id>"),
                       QString::number(GetSession().GetAsInteger("Seccionamento_Id")));
    return ReplaceAllText(f, QStringLiteral("<Usuario_Id>"), QString::number(GetSession().GetAsInteger("Usuario_Id")));
}

// ---- Family 2: sections

int TDM::Seccionamento_Id(const QString& Codigo)
{
    return KyScalar(Connection, QStringLiteral("SELECT Id FROM Seccionamento WHERE Codigo = :Codigo"),
                    {{"Codigo", Codigo}})
        .toInt();
}

QString TDM::Seccionamento_Nome(const QString& Codigo, const QString& Filtro, bool restringir)
{
    const QString codigo = Codigo.trimmed();
    // A blank code is answered without a query. Otherwise the trimmed code is the one bound, so
    // spaces typed around it do not matter.
    if (codigo.isEmpty())
        return QString();
    // Filtro goes into the statement as text, so it must come from the code and not from user
    // input. It is followed by AND, which binds tighter than OR: a filter with a bare OR, such as
    // A OR B, would apply the code test to B only and needs its own brackets.
    QString filtro = ConcatSep(Filtro, QStringLiteral(" AND "), QStringLiteral("Codigo = :Codigo"));
    if (restringir)
        filtro = ConcatSep(filtro, QStringLiteral(" AND "), FiltroSetor(QStringLiteral("Seccionamento.Id")));
    // With restringir set, a section outside the user's sector finds no row, exactly as an unknown
    // code does, so the caller cannot tell the two apart from the result.
    return KyScalar(Connection, TKyZMisc::ComposeSQL(QStringLiteral("Nome"), QStringLiteral("Seccionamento"), filtro),
                    {{"Codigo", codigo}})
        .toString();
}

QString TDM::Seccionamento_Nome(const QString& Codigo, bool restringir)
{
    return Seccionamento_Nome(Codigo, QString(), restringir);
}

QString TDM::SeccionamentoAgencia_Nome(const QString& Codigo, bool restringir)
{
    // Values in double quotes are strings to MySQL only while its ANSI_QUOTES mode is off; the
    // other statements here that quote this way depend on the same setting.
    return Seccionamento_Nome(
        Codigo, QStringLiteral("Tipo IN (\"Agência\",\"Agência de Turismo\",\"Agência Terceirizada\")"), restringir);
}

QString TDM::SeccionamentoEstoque_Nome(const QString& Codigo, bool restringir)
{
    // A section whose Tipo is NULL is left out too, since comparing NULL with <> does not give
    // true.
    return Seccionamento_Nome(Codigo, QStringLiteral("Tipo <> \"Secção\""), restringir);
}

QString TDM::SeccionamentoUF(const QString& Codigo)
{
    return KyScalar(Connection, QStringLiteral("SELECT UF.Sigla") + SSeccionamentoUF + QStringLiteral(R"(
 WHERE Seccionamento.Codigo = :Secc_Codigo)"),
                    {{"Secc_Codigo", Codigo}})
        .toString();
}

int TDM::Seccionamento_BloqueioReservaPoltrona(const QString& Codigo)
{
    return KyScalar(Connection,
                    QStringLiteral("SELECT BloquearReservaPoltrona FROM Seccionamento WHERE Codigo = :Codigo"),
                    {{"Codigo", Codigo}})
        .toInt();
}

bool TDM::TempoExtraBloqueioHabilitado(const QString& Seccionamento_Cod)
{
    // The column itself is the condition, so the answer is whether a row comes back. An unknown
    // code, a NULL and a zero all give false.
    return !KyOpenQuery(Connection, QStringLiteral(R"(
        SELECT seccionamento.Codigo
          FROM seccionamento
         WHERE seccionamento.Codigo = :pCodigo
           AND seccionamento.TempoBloquearAcessoExtra)"),
                        {{"pCodigo", Seccionamento_Cod}})
                ->IsEmpty();
}

int TDM::VerificarSeccionamentoRegiao(int secc_Id)
{
    // The region is taken from the place of the administering section, not from the section's own
    // place. All the joins are inner, so a section without an administration, or with a gap
    // further along the chain, yields no region name and ends in the 3 below.
    const QString regiao = KyScalar(Connection, QStringLiteral(R"(
        SELECT Regiao.Nome
          FROM Seccionamento
          JOIN Seccionamento Administracao ON Administracao.Id = Seccionamento.Seccionamento_Id_Administracao
          JOIN Localidade ON Localidade.Id = Administracao.Localidade_Id
          JOIN UF ON UF.Id = Localidade.UF_Id
          JOIN Regiao ON Regiao.Id = UF.Regiao_Id
         WHERE Seccionamento.Id = :Seccionamento_Id)"),
                                    {{"Seccionamento_Id", secc_Id}})
                               .toString();
    // Norte gives 1, Sul gives 2 and any other name, Sudeste for example, gives 3. The CASE inside
    // VerificaRegraPorDataVigente repeats this mapping in SQL, so the two must be changed
    // together.
    if (TextEquals(regiao, QStringLiteral("Norte")))
        return 1;
    if (TextEquals(regiao, QStringLiteral("Sul")))
        return 2;
    return 3;
}

// ---- Family 3: local date and time of a section

TDateTime TDM::Seccionamento_DataHora(const QString& Codigo)
{
    // The instant is the database server's CURRENT_TIMESTAMP, so a wrong clock on the station does
    // not shift the result.
    return KyScalar(Connection, QStringLiteral(R"(
        SELECT Func_HoraLocalSecc((SELECT Id FROM Seccionamento WHERE Codigo = :Secc_Codigo), CURRENT_TIMESTAMP))"),
                    {{"Secc_Codigo", Codigo}})
        .toDateTime();
}

TDateTime TDM::Seccionamento_DataHora()
{
    return Seccionamento_DataHora(GetSession().GetAsString("Seccionamento_Codigo"));
}

// ---- Family 4: agency contract

void TDM::VerificarSeccionamentoContrato(const QString& Codigo, TDateTime DataOperacao)
{
    // These days are added to the operation date before it is compared with the contract's end.
    // For an operation on 10 March, a value of 5 asks for a contract that runs to 15 March or
    // later, 0 for one that reaches 10 March, and -5 accepts one that ended on 5 March.
    const int diaLimite = GetParametro().AsInteger(QStringLiteral("PrazoLimiteEmDiasParaAcessoTerceiroVencido"));
    // The limit is added as days (a date plus a number is no date on the server).
    const auto q =
        KyOpenQuery(ConnectionLeitura, QStringLiteral(R"(
        SELECT (NOT EXISTS(SELECT * FROM SeccionamentoContrato
                            WHERE Seccionamento_Id = Seccionamento.Id))
            OR EXISTS(SELECT * FROM SeccionamentoContrato
                       WHERE Seccionamento_Id = Seccionamento.Id
                         AND Situacao = "Ativo"
                         AND DataInicial <= :DataOperacao
                         AND DataFinal >= DATE_ADD(:DataOperacao, INTERVAL :DiaLimite DAY)),
               (SELECT if (situacao = "Bloqueada",false,true)
                  FROM SeccionamentoSituacao
                 WHERE Seccionamento_Id = Seccionamento.Id
                 order by id desc
                 limit 1) as situacao
          FROM Seccionamento
         WHERE Seccionamento.Codigo = :Secc_Codigo)"),
                    {{"Secc_Codigo", Codigo}, {"DataOperacao", DataOperacao, ftDate}, {"DiaLimite", diaLimite}});
    // A missing row, a NULL and a zero all count as a refusal, so the checks below let a section
    // through only on a definite true.
    const auto zero = [&](int column) {
        return q->IsEmpty() || q->FieldAt(column).IsNull() || q->FieldAt(column).AsInteger() == 0;
    };
    // The first column is true when the section has no contract rows at all or has an active one
    // covering the date; only a section with contracts, none of them fitting, fails. An unknown
    // code gives no row and stops here as well. The message takes the date first and the code
    // second.
    if (zero(0))
        RaiseErrorFmt(SSemContrato, {DateToStr(DataOperacao), Codigo});
    // The second column looks only at the latest status row, the one with the highest id, so an
    // older block followed by another status no longer counts. A section without any status row
    // gives NULL here and is refused with the same message.
    if (zero(1))
        RaiseErrorFmt(SBloqueado, {Codigo});
}

void TDM::VerificarSeccionamentoContrato(TDateTime DataOperacao)
{
    VerificarSeccionamentoContrato(GetSession().GetAsString("Seccionamento_Codigo"), DataOperacao);
}

void TDM::VerificarSeccionamentoContrato()
{
    // The operation date defaults to the section's own local date rather than the station's, which
    // matters near midnight for a section in another time zone.
    VerificarSeccionamentoContrato(GetSession().GetAsString("Seccionamento_Codigo"), Seccionamento_DataHora());
}

// ---- Family 5: single values by code

int TDM::Empresa_Id(const QString& Codigo)
{
    if (Codigo.isEmpty())
        return 0;
    return KyScalar(Connection, QStringLiteral("SELECT Pessoa.Id") + SEmpresaPorCodigo, {{"Codigo", Codigo}}).toInt();
}

QString TDM::Empresa_NomeUsual(const QString& Codigo)
{
    return KyScalar(Connection, QStringLiteral("SELECT Pessoa.NomeUsual") + SEmpresaPorCodigo, {{"Codigo", Codigo}})
        .toString();
}

int TDM::Funcionario_Id(const QString& Codigo, const QString& CodigoZVD)
{
    // The legacy code is a substitute for an empty Codigo, not a second attempt: if Codigo is
    // given and matches nobody, CodigoZVD is not tried. porFuncionario follows the same rule.
    if (Codigo.isEmpty() && CodigoZVD.isEmpty())
        return 0;
    // The employee's code first, else the legacy terminal code.
    return (!Codigo.isEmpty()
                ? KyScalar(Connection, QStringLiteral("SELECT Pessoa_Id FROM PessoaFuncionario WHERE Codigo = :Codigo"),
                           {{"Codigo", Codigo}})
                : KyScalar(Connection,
                           QStringLiteral("SELECT Pessoa_Id FROM PessoaFuncionario WHERE CodigoZVD = :CodigoZVD"),
                           {{"CodigoZVD", CodigoZVD}}))
        .toInt();
}

namespace {

// An employee by the code, else by the legacy terminal code, after the select and join of sql.
Variant porFuncionario(SqlConnection& conexao, const QString& sql, const QString& Codigo, const QString& CodigoZVD)
{
    // The WHERE is appended to the caller's text, so sql must end after its joins, have no WHERE
    // of its own and include PessoaFuncionario under that name. With both codes empty it would
    // search for an empty CodigoZVD, which is why both callers return before that.
    return !Codigo.isEmpty() ? KyScalar(conexao, sql + QStringLiteral(R"(
 WHERE PessoaFuncionario.Codigo = :Codigo)"),
                                        {{"Codigo", Codigo}})
                             : KyScalar(conexao, sql + QStringLiteral(R"(
 WHERE PessoaFuncionario.CodigoZVD = :CodigoZVD)"),
                                        {{"CodigoZVD", CodigoZVD}});
}

} // namespace

QString TDM::Funcionario_NomeUsual(const QString& Codigo, const QString& CodigoZVD)
{
    if (Codigo.isEmpty() && CodigoZVD.isEmpty())
        return QString();
    return porFuncionario(Connection, QStringLiteral(R"(
        SELECT Pessoa.NomeUsual
          FROM Pessoa
          JOIN PessoaFuncionario ON PessoaFuncionario.Pessoa_Id = Pessoa.Id)"),
                          Codigo, CodigoZVD)
        .toString();
}

int TDM::Funcionario_Usuario_Id(const QString& Codigo, const QString& CodigoZVD)
{
    if (Codigo.isEmpty() && CodigoZVD.isEmpty())
        return 0;
    return porFuncionario(Connection, QStringLiteral(R"(
        SELECT Usuarios.IdUser
          FROM Usuarios
          JOIN PessoaFuncionario ON PessoaFuncionario.Pessoa_Id = Usuarios.Pessoa_Id_Funcionario)"),
                          Codigo, CodigoZVD)
        .toInt();
}

QString TDM::Linha_Descricao(const QString& Codigo)
{
    // The result reads like "Recife x Natal", origin first. CONCAT returns NULL when either name
    // is NULL, so one missing name loses the whole description.
    return KyScalar(Connection, QStringLiteral(R"(
        SELECT CONCAT(Origem.Nome, " x ", Destino.Nome)
          FROM Linha
          JOIN Seccionamento AS Origem ON Origem.Id = Linha.SeccionamentoOrigem_Id
          JOIN Seccionamento AS Destino ON Destino.Id = Linha.SeccionamentoDestino_Id
         WHERE Linha.Codigo = :Codigo)"),
                    {{"Codigo", Codigo}})
        .toString();
}

QString TDM::Linha_Empresa(const QString& Codigo)
{
    return KyScalar(Connection, QStringLiteral(R"(
        SELECT PessoaEmpresa.Codigo
          FROM Linha
          JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Linha.Pessoa_Id
         WHERE Linha.Codigo = :Codigo)"),
                    {{"Codigo", Codigo}})
        .toString();
}

bool TDM::VerificarLinhaEstadual(const QString& Linha_Codigo)
{
    // Compares the states of the line's two end sections only; stops in between are not looked at.
    // If either UF_Id is NULL the comparison is not true and IF takes the False branch.
    return KyScalar(Connection, QStringLiteral(R"(
        SELECT IF(LocOrigem.UF_Id = LocDestino.UF_Id, True, False) AS EEstadual
          FROM Linha
          JOIN Seccionamento SeccOrigem ON SeccOrigem.Id = Linha.SeccionamentoOrigem_Id
          JOIN Localidade LocOrigem ON LocOrigem.Id = SeccOrigem.Localidade_Id
          JOIN Seccionamento SeccDestino ON SeccDestino.Id = Linha.SeccionamentoDestino_Id
          JOIN Localidade LocDestino ON LocDestino.Id = SeccDestino.Localidade_Id
         WHERE Linha.Codigo = :Linha_Codigo)"),
                    {{"Linha_Codigo", Linha_Codigo}})
               .toInt()
           == 1;
}

QString TDM::CalcTipLin(const QString& Origem, const QString& Destino)
{
    // The query is prepared once and opened twice by the lambda below, first for the origin and
    // then for the destination.
    const auto q = KyReadQuery(Connection, QStringLiteral("SELECT UF.Pais_Id, Localidade.UF_Id") + SSeccionamentoUF
                                               + QStringLiteral(R"(
 WHERE Seccionamento.Codigo = :Codigo)"));
    const auto lugar = [&](const QString& codigo) -> std::optional<std::pair<Variant, Variant>> {
        // Closing first lets the same query take a new code; on the first call there is no result
        // open yet.
        q->Close();
        q->bind({{"Codigo", codigo}});
        q->Open();
        if (q->IsEmpty())
            return std::nullopt;
        // The pair holds the values themselves, because the next call closes the query and its
        // fields then belong to the other section.
        return std::pair{q->FieldAt(0).Value(), q->FieldAt(1).Value()};
    };
    const auto o = lugar(Origem);
    const auto d = lugar(Destino);
    // If either section is unknown, or its place or state cannot be joined, the type cannot be
    // decided and an empty text is returned instead of a guess.
    if (!o || !d)
        return QString();
    // The country decides first: states of two countries may share an id.
    if (o->first.toInt64() != d->first.toInt64())
        return QStringLiteral("4");
    if (o->second.toInt64() != d->second.toInt64())
        return QStringLiteral("3");
    // Same country and same state. Together with the returns above: two sections in one state give
    // 2, two states of one country give 3, and two countries give 4.
    return QStringLiteral("2");
}

bool TDM::VerificaTrechoEstadual(const QString& Embarque, const QString& Desembarque)
{
    return KyScalar(Connection,
                    QStringLiteral(
                        "SELECT Func_VerificaTrechoEstadual(:Embarque_Codigo, :Desembarque_Codigo) AS TrechoEstadual"),
                    {{"Embarque_Codigo", Embarque}, {"Desembarque_Codigo", Desembarque}})
               .toInt()
           == 1;
}

bool TDM::VerificaEstadualRO(const QString& pEmbarque, const QString& pDesembarque)
{
    // Desembarque is joined by its code alone, with no link to Embarque, so the query pairs the
    // two sections and then compares their states. Both must be in RO: a trip inside another state
    // gives false, and so does an unknown code, because the pair then has no row.
    return KyScalar(Connection, QStringLiteral(R"(
        SELECT EXISTS(
          SELECT 1
            FROM Seccionamento AS Embarque
            JOIN Localidade AS LocEmbarque ON LocEmbarque.Id = Embarque.Localidade_Id
            JOIN UF AS UFEmbarque ON UFEmbarque.Id = LocEmbarque.UF_Id
            JOIN Seccionamento AS Desembarque ON Desembarque.Codigo = :pDesembarque
            JOIN Localidade AS LocDesembarque ON LocDesembarque.Id = Desembarque.Localidade_Id
            JOIN UF AS UFDesembarque ON UFDesembarque.Id = LocDesembarque.UF_Id
           WHERE Embarque.Codigo = :pEmbarque
             AND UFEmbarque.Sigla = UFDesembarque.Sigla
             AND UFEmbarque.Sigla = "RO"))"),
                    {{"pEmbarque", pEmbarque}, {"pDesembarque", pDesembarque}})
               .toInt()
           == 1;
}

Currency TDM::VerificaKmPercurso(int Viagem_Id, const QString& Embarque, const QString& Desembarque)
{
    // The distance is the trip's figure at the destination minus its figure at the origin: 320 and
    // 120 give 200, and swapping the two codes would give -200. The inner select turns both codes
    // into ids first, and an unknown code becomes a NULL id.
    return KyScalar(Connection, QStringLiteral(R"(
        SELECT Func_ViagemKmTotal_Seccionamento(:Viagem_Id, Consulta.Destino_Id)
             - Func_ViagemKmTotal_Seccionamento(:Viagem_Id, Consulta.Origem_Id) AS KMPercurso
          FROM (SELECT (SELECT Id FROM Seccionamento WHERE Codigo = :Embarque_Codigo) AS Origem_Id,
                       (SELECT Id FROM Seccionamento WHERE Codigo = :Desembarque_Codigo) AS Destino_Id) AS Consulta)"),
                    {{"Viagem_Id", Viagem_Id}, {"Embarque_Codigo", Embarque}, {"Desembarque_Codigo", Desembarque}})
        .toCurrency();
}

// ---- Vehicle types, seat maps and schedules

int TDM::TipoVeiculo_Id(const QString& CategoriaZVD)
{
    if (CategoriaZVD.isEmpty())
        return 0;
    return KyScalar(Connection, QStringLiteral("SELECT Id FROM TipoVeiculo WHERE CategoriaZVD = :CategoriaZVD"),
                    {{"CategoriaZVD", CategoriaZVD}})
        .toInt();
}

QString TDM::TipoVeiculo_CategoriaZVD(int Id)
{
    return KyScalar(Connection, QStringLiteral("SELECT CategoriaZVD FROM TipoVeiculo WHERE Id = :Id"), {{"Id", Id}})
        .toString();
}

QString TDM::TipoVeiculo_DescricaoReduzida(const QString& CategoriaZVD)
{
    return KyScalar(Connection,
                    QStringLiteral("SELECT Descricao_Reduzida FROM TipoVeiculo WHERE CategoriaZVD = :CategoriaZVD"),
                    {{"CategoriaZVD", CategoriaZVD}})
        .toString();
}

QString TDM::CategoriaZVD_Lista(int VizoPoltrona_Id)
{
    return KyScalar(Connection,
                    QStringLiteral("SELECT Func_ViagemVizoPoltrona_Categoria(:VizoPoltrona_Id) AS CategoriaZVD_Lista"),
                    {{"VizoPoltrona_Id", VizoPoltrona_Id}})
        .toString();
}

bool TDM::VerificarTipoVeiculoMisto(int VizoPoltrona_Id)
{
    return KyScalar(Connection, QStringLiteral("SELECT TipoVeiculoMisto FROM VizoPoltrona WHERE Id = :Id"),
                    {{"Id", VizoPoltrona_Id}})
               .toInt()
           == 1;
}

bool TDM::VerificarVendaMultiplasTarifas(int Horario_Id)
{
    return KyScalar(Connection, QStringLiteral("SELECT VendaMultiplasTarifas FROM Horario WHERE Id = :Id"),
                    {{"Id", Horario_Id}})
               .toInt()
           == 1;
}

std::unique_ptr<QStringList> TDM::getHorarios(const QString& pLinha, const QString& pSentido, TDateTime pDataSaida)
{
    // An empty line code and a date without trips both return a null pointer, so the caller must
    // test the pointer before using it. A list that is returned holds at least one time.
    if (pLinha.isEmpty())
        return nullptr;
    // The times of the schedules: a schedule with an extra trip on the date is listed once.
    const auto q = KyOpenQuery(Connection,
                               QStringLiteral("SELECT DISTINCT horario.horasaida") + SHorarioViagem + QStringLiteral(R"(
 ORDER BY horario.horasaida)"),
                               {{"pLinha", pLinha}, {"pSentido", pSentido}, {"pDataSaida", pDataSaida, ftDate}});
    if (q->IsEmpty())
        return nullptr;
    auto lista = std::make_unique<QStringList>();
    for (q->First(); !q->Eof(); q->Next())
        lista->append(q->FieldAt(0).AsString());
    return lista;
}

namespace {

// The first departure of the join at the time, by trip id so that the same row comes each time.
int primeiraSaida(SqlConnection& conexao, const QString& coluna, const QString& pLinha, const QString& pSentido,
                  const QString& pHorario, TDateTime pDataSaida)
{
    // These three texts are required; without one of them no query is run and 0 is returned. The
    // coluna argument is not a value but SQL text, so it must be a fixed column name that exists
    // in the SHorarioViagem join.
    if (pLinha.isEmpty() || pSentido.isEmpty() || pHorario.isEmpty())
        return 0;
    // The four getters below differ only in the column they ask for. As filter and order are
    // shared, calls with the same arguments describe the same trip: the schedule id, seat map,
    // vehicle type and trip id belong together while the data stays unchanged. A filter added for
    // one of them alone would break that.
    return KyScalar(
               conexao, QStringLiteral("SELECT ") + coluna + SHorarioViagem + QStringLiteral(R"(
   AND horario.horasaida = :pHorario
 ORDER BY viagem.id
 LIMIT 1)"),
               {{"pLinha", pLinha}, {"pSentido", pSentido}, {"pHorario", pHorario}, {"pDataSaida", pDataSaida, ftDate}})
        .toInt();
}

} // namespace

int TDM::getHorario_id(const QString& pLinha, const QString& pSentido, const QString& pHorario, TDateTime pDataSaida)
{
    return primeiraSaida(Connection, QStringLiteral("horario.id"), pLinha, pSentido, pHorario, pDataSaida);
}

int TDM::getVizoPoltrona_id(const QString& pLinha, const QString& pSentido, const QString& pHorario,
                            TDateTime pDataSaida)
{
    return primeiraSaida(Connection, QStringLiteral("viagem.VizoPoltrona_Id"), pLinha, pSentido, pHorario, pDataSaida);
}

int TDM::getVeiculo(const QString& pLinha, const QString& pSentido, const QString& pHorario, TDateTime pDataSaida)
{
    return primeiraSaida(Connection, QStringLiteral("horario.TipoVeiculo_Id"), pLinha, pSentido, pHorario, pDataSaida);
}

int TDM::getViagem_id(const QString& pLinha, const QString& pSentido, const QString& pHorario, TDateTime pDataSaida)
{
    return primeiraSaida(Connection, QStringLiteral("viagem.id"), pLinha, pSentido, pHorario, pDataSaida);
}

void TDM::AtualizarSincronizacaoNeo4j(int Viagem_Id)
{
    KyExecSQL(Connection, QStringLiteral("UPDATE Viagem SET SincronizacaoNeo4j = NULL WHERE Id = :Viagem_Id"),
              {{"Viagem_Id", Viagem_Id}});
}

void TDM::InvalidarHorarioCache() {}

QString TDM::ConsultarUFOperadora(const QString& Tipo, const QString& UF_Sigla)
{
    return KyScalar(Connection, QStringLiteral(R"(
        SELECT UFOperadora.Descricao
          FROM UFOperadora
          JOIN UF ON UF.Id = UFOperadora.UF_Id
         WHERE UF.Sigla = :UF_Sigla
           AND UFOPeradora.Tipo = :Tipo)"),
                    {{"UF_Sigla", UF_Sigla}, {"Tipo", Tipo}})
        .toString();
}

// ---- Ticket types and vehicle categories

QString TDM::TipoBilhete(const QString& Codigo)
{
    return KyScalar(Connection, QStringLiteral("SELECT Descricao FROM TipoBilhete WHERE Codigo = :Codigo"),
                    {{"Codigo", Codigo}})
        .toString();
}

QString TDM::TipoBilhete_Descricao(const QString& Codigo)
{
    // Reading a row instead of a single value separates a code that does not exist, which raises
    // an error, from a ticket type whose description is merely empty. TipoBilhete makes no such
    // distinction.
    const auto q =
        KyOpenQuery(Connection, QStringLiteral("SELECT Codigo, Descricao FROM TipoBilhete WHERE Codigo = :Codigo"),
                    {{"Codigo", Codigo}});
    if (q->IsEmpty())
        RaiseErrorFmt(STipoBilheteNaoCadastrado, {Codigo});
    return q->FieldByName("Descricao").AsString();
}

int TDM::VerificarCategoriaNota(const QString& Categoria)
{
    // The table translates one numbering into another and is not the identity for any value: 1 and
    // 2 change places, so do 3 and 6, while 5 becomes 4 and 7 becomes 5. Category 4 has no
    // counterpart and falls to 0 like any other number.
    switch (StrToInt(Categoria)) {
    case 1: return 2;
    case 2: return 1;
    case 3: return 6;
    case 5: return 4;
    case 6: return 3;
    case 7: return 5;
    default: return 0;
    }
}

// ---- Family 6: checks against parameter lists

namespace {

bool naLista(const QString& codigo, const char* parametro)
{
    return TextContains(codigo, GetParametro().AsString(QString::fromLatin1(parametro)));
}

} // namespace

bool TDM::CategoriaNaoPermitidaIdosoGratuito(const QString& Codigo)
{
    // This parameter lists the permitted categories, so a code missing from it is refused; the
    // MelhorIdade, JovemGratuito, Militar and Passe checks work the same way. The two Parcial
    // checks read lists of excluded categories and therefore have no negation.
    return !naLista(Codigo, "CategoriaPermitidaIdosoGratuito");
}
bool TDM::CategoriaNaoPermitidaIdosoMelhorIdade(const QString& Codigo)
{
    return !naLista(Codigo, "MelhorIdadeCategoriaPermitida");
}
bool TDM::CategoriaNaoPermitidaIdosoParcial(const QString& Codigo)
{
    // The list names the categories that are excluded, so a code absent from it is allowed, the
    // reverse of the gratuity checks.
    return naLista(Codigo, "CategoriaNaoMarcaIdosoParcial");
}
bool TDM::CategoriaNaoPermitidaJovemGratuito(const QString& Codigo)
{
    return !naLista(Codigo, "CategoriaPermitidaJovemGratuito");
}
bool TDM::CategoriaNaoPermitidaJovemParcial(const QString& Codigo)
{
    return naLista(Codigo, "CategoriaNaoMarcaJovemParcial");
}
bool TDM::CategoriaNaoPermitidaMilitar(const QString& Codigo)
{
    return !naLista(Codigo, "CategoriaPermitidaMilitar");
}
bool TDM::CategoriaNaoPermitidaPasse(const QString& Codigo)
{
    return !naLista(Codigo, "CategoriaDisponivelPasseDeficiente");
}

void TDM::VerificarEstadoAtendimentoMilitar()
{
    // The state tested is that of the section the user is logged in to, not that of the passenger
    // or of the trip. It is checked against a parameter holding a list of state abbreviations.
    if (!StrInList(SeccionamentoUF(GetSession().GetAsString("Seccionamento_Codigo")),
                   GetParametro().AsString(QStringLiteral("UFPermissaoAtendimentoMilitar"))))
        RaiseError(SEstadoNaoLiberado);
}

void TDM::VerificarEstadoAtendimentoEstudanteParcial()
{
    if (!StrInList(SeccionamentoUF(GetSession().GetAsString("Seccionamento_Codigo")),
                   GetParametro().AsString(QStringLiteral("UFPermissaoAtendimentoEstudanteParcial"))))
        RaiseError(SEstadoNaoLiberado);
}

namespace {

// The agency's block applies when the line and the direction are both in the blocked list.
void bloqueioInternacional(const QString& Linha, const QString& Sentido,
                           const std::function<QString(const QString&)>& Texto,
                           const std::function<bool(const QString&)>& Sim)
{
    // Texto and Sim hide where the parameters come from, so both public overloads share this one
    // rule. The agency flag is read last, only when line and direction have both matched.
    const QString bloqueio = Texto(QStringLiteral("BloqueioInternacionalPorLinha"));
    if (StrContains(Linha, bloqueio) && StrContains(Sentido, bloqueio)
        && Sim(QStringLiteral("BloqueioInternacionalPorAgencia")))
        RaiseError(SRestricaoInternacional);
}

} // namespace

void TDM::VerificarBloqueioInternacional(const QString& Linha, const QString& Sentido)
{
    bloqueioInternacional(
        Linha, Sentido, [](const QString& Nome) { return GetParametro().AsString(Nome); },
        [](const QString& Nome) { return GetParametro().AsBoolean(Nome); });
}

void TDM::VerificarBloqueioInternacional(const QString& Linha, const QString& Sentido,
                                         const TParametrosLidos& Parametros)
{
    // Parametros is captured by reference, which is sound because bloqueioInternacional calls the
    // functions before it returns and does not keep them. This overload lets a caller that has
    // already read its parameters avoid the reads of the other one.
    bloqueioInternacional(
        Linha, Sentido, [&Parametros](const QString& Nome) { return Parametros.AsString(Nome); },
        [&Parametros](const QString& Nome) { return Parametros.AsBoolean(Nome); });
}

bool TDM::BPeHabilitado_Seccionamento(const QString& Seccionamento_Codigo)
{
    // A blank code raises an error instead of returning false, so a forgotten section is not
    // mistaken for one where the feature is switched off.
    if (Seccionamento_Codigo.trimmed().isEmpty())
        RaiseError(QStringLiteral("Seccionamento não informado!"));
    return GetParametro().AsBoolean(QStringLiteral("BPeHabilitado_Seccionamento"), Seccionamento_Codigo);
}

// ---- Family 7: rules in force on a date

bool TDM::VerificaRegraPorDataVigente(int secc_Id, int Tipo, TDateTime DataViagem)
{
    // Rules of one type may stand for the north and for the south at once: any of them in force for
    // the sector's region decides, never whichever the server happens to read first. The region is
    // that of VerificarSeccionamentoRegiao; a sector without one is reached by "Ambas" only.
    return KyScalar(Connection, QStringLiteral(R"(
        SELECT EXISTS(
            SELECT *
              FROM RegrasPorData
              JOIN RegrasPorDataVigencia ON RegrasPorDataVigencia.RegrasPorData_Id = RegrasPorData.Id
              JOIN Vigencia ON Vigencia.Id = RegrasPorDataVigencia.Vigencia_Id
             WHERE RegrasPorData.Tipo = :Tipo
               AND (Vigencia.DataInicial IS NULL OR Vigencia.DataInicial <= :DataViagem)
               AND (Vigencia.DataFinal IS NULL OR Vigencia.DataFinal >= :DataViagem)
               AND NOT EXISTS(SELECT * FROM VigenciaCancel WHERE VigenciaCancel.Vigencia_Id = Vigencia.Id)
               AND RegrasPorData.TipoBloqueio IN (3, (
                   SELECT CASE Regiao.Nome WHEN 'Norte' THEN 1 WHEN 'Sul' THEN 2 ELSE 3 END
                     FROM Seccionamento
                     JOIN Seccionamento Administracao ON Administracao.Id = Seccionamento.Seccionamento_Id_Administracao
                     JOIN Localidade ON Localidade.Id = Administracao.Localidade_Id
                     JOIN UF ON UF.Id = Localidade.UF_Id
                     JOIN Regiao ON Regiao.Id = UF.Regiao_Id
                    WHERE Seccionamento.Id = :Seccionamento_Id))))"),
                    {{"Tipo", Tipo}, {"DataViagem", DataViagem, ftDate}, {"Seccionamento_Id", secc_Id}})
               .toInt()
           != 0;
}

bool TDM::VendaPorDataViagemVigencia(TDateTime DataViagem)
{
    // The rule type sent is 2, and it must match RegrasPorData.Tipo. Both ends of a period are
    // inclusive and a NULL end is open: a period from 1 to 10 March covers travel on 10 March, and
    // one with no final date covers every later day. Cancelled periods do not count.
    return VerificaRegraPorDataVigente(GetSession().GetAsInteger("Seccionamento_Id"), 2, DataViagem);
}

bool TDM::VigenciaPermissaoDescontoAutorizado(TDateTime DataDesconto)
{
    // Same test with rule type 3 and the discount's date. The section is again the session's,
    // which matters because its region decides which rules apply.
    return VerificaRegraPorDataVigente(GetSession().GetAsInteger("Seccionamento_Id"), 3, DataDesconto);
}

// ---- Family 8: cancelling a validity period

void TDM::CancelarVigencia(int Vigencia_Id)
{
    TKyEditDlg dlg;
    dlg.setTitle(QStringLiteral("Cancelar vigência"));
    dlg.setCaption(QStringLiteral("Motivo"));
    dlg.setMaxLength(50);
    dlg.setRequired(true);
    dlg.setTrimText(true);
    dlg.setEditWidth(200);
    // Giving up, here or at the question below, leaves by exception. A normal return from
    // CancelarVigencia therefore means that the cancellation was stored.
    if (!dlg.Execute())
        throw EAbort();
    const QString motivo = dlg.Value();
    if (MessageDlgDef(QStringLiteral("Deseja realmente cancelar este registro?"), mtConfirmation, {mbYes, mbNo}, mbNo)
        != mrYes)
        throw EAbort();
    // The transaction starts only after both dialogs are closed, so the row lock taken next is not
    // held while a user is typing or deciding.
    SqlTransaction tx(Connection);
    // The period's row is locked first, so two users cancelling at once give one cancellation.
    KyExecSQL(Connection, QStringLiteral("SELECT Id FROM Vigencia WHERE Id = :Id FOR UPDATE"), {{"Id", Vigencia_Id}});
    // This count must stay after the locking read. A second user waits at the lock until the first
    // commits and then counts 1. Under InnoDB's repeatable read the first plain select fixes what
    // the transaction sees, so a plain select placed before the lock could hide the other user's
    // row.
    if (KyScalar(Connection, QStringLiteral("SELECT COUNT(*) FROM VigenciaCancel WHERE Vigencia_Id = :Vigencia_Id"),
                 {{"Vigencia_Id", Vigencia_Id}})
            .toInt()
        > 0)
        RaiseError(SJaCancelado);
    // The period itself is not deleted or changed: this extra row marks it as cancelled and keeps
    // who did it, when and why. Date and time come from the server.
    KyExecSQL(Connection, QStringLiteral(R"(
        INSERT INTO VigenciaCancel(Usuario_Id, Vigencia_Id, DataCancel, HoraCancel, Obs)
        VALUES(:Usuario_Id, :Vigencia_Id, CURRENT_DATE, CURRENT_TIME, :Obs))"),
              {{"Usuario_Id", GetSession().GetAsInteger("Usuario_Id")}, {"Vigencia_Id", Vigencia_Id}, {"Obs", motivo}});
    tx.commit();
}

// ---- Partner agencies with the card product

namespace {

// EXISTS turns the look-up into 0 or 1, so a section with no row and one with only inactive rows
// give the same answer, and several active rows still give 1.
const QString SCartaoKycard = QStringLiteral(R"(
    SELECT EXISTS(SELECT Id
                    FROM SeccionamentoCartaoKycard
                   WHERE Seccionamento_Id = :Seccionamento_Id
                     AND Ativo) AS CartaoKycardAtivo)");

} // namespace

bool TDM::validarAgenciaParceira()
{
    if (VerificarAgenciaKyCard(0))
        RaiseError(QStringLiteral("Módulo não habilitado para este seccionamento!"));
    return false;
}

bool TDM::VerificarAgenciaKyCard(int iSeccionamento_Id)
{
    // Zero stands for the session's own section, which is how validarAgenciaParceira calls it.
    const int secc_Id = iSeccionamento_Id == 0 ? GetSession().GetAsInteger("Seccionamento_Id") : iSeccionamento_Id;
    return KyScalar(Connection, SCartaoKycard, {{"Seccionamento_Id", secc_Id}}).toInt() == 1;
}

// ---- Family 9: small choices

int TDM::Verificar_TipoGrupoSeccionamento()
{
    int indice = -1;
    if (!TKyRadioDlg::ClassExecute(QStringLiteral("Escolha um tipo de grupo"),
                                   {QStringLiteral("&Grupo de CEEM"), QStringLiteral("&Grupo de seccionamento")},
                                   indice))
        return -1;
    return indice;
}

int TDM::Informar_CEEMResponsavel_Codigo()
{
    int codigo = 0;
    if (!TKyIntDlg::ClassExecute(QStringLiteral("CEEM Responsável"), QStringLiteral("Código"), 1, 99999, codigo))
        return 0;
    return codigo;
}

QString TDM::Verificar_ListaPolo(TCEEM& CEEM)
{
    // The condition is made of integers only, whatever the dialog's list held.
    const QList<int> polos = Verificar_ListaPoloIds(CEEM);
    // The list can be empty only when the CEEM search was abandoned, because
    // Verificar_ListaPoloIds raises an error when no pole is chosen. The caller must read the
    // empty text as a cancelled choice, not as a condition that lets everything through.
    if (polos.isEmpty())
        return QString();
    QStringList ids;
    for (int id : polos)
        ids << QString::number(id);
    // Poles 3 and 7 end up as Polo_Id IN (3,7). The condition names Seccionamento.Id, so the
    // statement that receives it must have that table under that name.
    return Format(
        QStringLiteral("Seccionamento.Id IN (SELECT Seccionamento_Id FROM PoloSeccionamento WHERE Polo_Id IN (%s))"),
        {ids.join(QLatin1Char(','))});
}

QList<int> TDM::Verificar_ListaPoloIds(TCEEM& CEEM)
{
    // CEEM is passed by reference to the search, and its Id then selects which poles the dialog
    // offers. An empty list is returned only from this point.
    if (!GetBusca().CEEM(CEEM))
        return {};
    QString lista;
    ExecutarPoloSeccionamentoDlg(CEEM.Id, lista);
    // The dialog gives the ids it read from the poles' rows; anything else in it is no pole.
    QList<int> polos;
    // Empty parts are skipped, spaces are trimmed and parts that are not whole numbers are
    // dropped: "3, x,,7" leaves 3 and 7, in the order of the text.
    for (const QString& p : lista.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = p.trimmed().toInt(&ok);
        if (ok)
            polos << id;
    }
    if (polos.isEmpty())
        RaiseError(QStringLiteral("Nenhum dos polos disponíveis para a CEEM escolhido!"));
    return polos;
}

// ---- The receivables list

namespace {

// The receivables list over the titles that Condicao keeps (on ContaReceber).
QString listaContasReceber(const QString& Condicao)
{
    // The inner table computes each title's amount due on today (ValorDevidoSql.h). The address's
    // own postcode comes first, then the locality's single one or the street's.
    return QStringLiteral(R"(SELECT
  Titulo.Empresa_Codigo,
  Titulo.Empresa_Nome,
  Titulo.Empresa_NomeUsual,
  Titulo.Cliente_NumDocto,
  Titulo.Cliente_RazaoSocial,
  Titulo.Cliente_Telefone,
  IF(IFNULL(PessoaEndereco.Logradouro, "") <> "", PessoaEndereco.Logradouro,
     UPPER(CONCAT_WS(" ", TipoLogradouro.Descricao, Logradouro.Nome))) AS Cliente_Logradouro,
  PessoaEndereco.Numero AS Cliente_Numero,
  IF(IFNULL(PessoaEndereco.Bairro, "") <> "", PessoaEndereco.Bairro, UPPER(Bairro.Nome)) AS Cliente_Bairro,
  Localidade.CodigoIBGE AS Cliente_Localidade,
  Localidade.Nome AS Cliente_LocalidadeNome,
  UF.Sigla AS Cliente_UF,
  UPPER(UF.Nome) AS Cliente_UFNome,
  IFNULL(NULLIF(PessoaEndereco.CEP, ""),
    IF((SELECT COUNT(*) FROM LocalidadeCEP WHERE LocalidadeCEP.Localidade_Id = Localidade.Id) = 1,
       (SELECT LocalidadeCEP.CEP FROM LocalidadeCEP WHERE LocalidadeCEP.Localidade_Id = Localidade.Id),
       LocalidadeLogradouro.CEP)) AS Cliente_CEP,
  "NULL" AS NossoNumero,
  Titulo.Numero,
  Titulo.DataLancamento,
  Titulo.DataVencimento,
  %2 AS TotalTitulo,
  0 AS JurosMora,
  "NULL" AS PrazoProtesto,
  "A" AS Situacao,
  "NULL" AS Banco,
  "NULL" AS Agencia,
  "NULL" AS NumeroCC,
  Titulo.Responsavel_Codigo,
  Titulo.CodigoQUARVO,
  Titulo.ContaReceber_Id
FROM (
  SELECT
    ContaReceber.Id AS ContaReceber_Id,
    ContaReceber.Numero,
    ContaReceber.DataLancamento,
    ContaReceber.DataVencimento,
    ContaReceber.Pessoa_Id_Cliente,
    PessoaEmpresa.Codigo AS Empresa_Codigo,
    Empresa.Nome AS Empresa_Nome,
    Empresa.NomeUsual AS Empresa_NomeUsual,
    COALESCE(IF(Cliente.Tipo = "Fisica", PessoaFisica.CPF, PessoaJuridica.CNPJ),
      (SELECT IF(Coligada.Tipo = "Fisica", ColigadaFisica.CPF, ColigadaJuridica.CNPJ)
       FROM PessoaColigada
       JOIN Pessoa AS Coligada ON Coligada.Id = PessoaColigada.Pessoa_Id_Coligada
       LEFT JOIN PessoaFisica AS ColigadaFisica ON ColigadaFisica.Pessoa_Id = Coligada.Id
       LEFT JOIN PessoaJuridica AS ColigadaJuridica ON ColigadaJuridica.Pessoa_Id = Coligada.Id
       WHERE PessoaColigada.Pessoa_Id = Cliente.Id
       ORDER BY PessoaColigada.Id LIMIT 1)) AS Cliente_NumDocto,
    Cliente.Nome AS Cliente_RazaoSocial,
    COALESCE(Cliente.Telefone1, Cliente.Telefone2, Cliente.Telefone3) AS Cliente_Telefone,
    Responsavel.Codigo AS Responsavel_Codigo,
    TipoDocumento.CodigoQUARVO,
    %3
  FROM ContaReceber
  JOIN Pessoa AS Cliente ON Cliente.Id = ContaReceber.Pessoa_Id_Cliente
  LEFT JOIN PessoaFisica ON PessoaFisica.Pessoa_Id = Cliente.Id
  LEFT JOIN PessoaJuridica ON PessoaJuridica.Pessoa_Id = Cliente.Id
  LEFT JOIN PessoaClassificacaoCliente ON PessoaClassificacaoCliente.Id = Cliente.PessoaClassificacaoCliente_Id
  LEFT JOIN Seccionamento AS Responsavel ON Responsavel.Id = ContaReceber.Seccionamento_Id_Responsavel
  LEFT JOIN TipoDocumento ON TipoDocumento.Id = ContaReceber.TipoDocumento_Id
  LEFT JOIN Contrato ON Contrato.Id = ContaReceber.Contrato_Id
  LEFT JOIN Pessoa AS Empresa ON Empresa.Id = Contrato.Pessoa_Id_Empresa
  LEFT JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Contrato.Pessoa_Id_Empresa
  WHERE %1
) AS Titulo
LEFT JOIN PessoaEndereco ON PessoaEndereco.Id = (SELECT MAX(Residencial.Id) FROM PessoaEndereco AS Residencial
  WHERE Residencial.Pessoa_Id = Titulo.Pessoa_Id_Cliente AND Residencial.Tipo = "Residencial")
LEFT JOIN Localidade ON Localidade.Id = PessoaEndereco.Localidade_Id
LEFT JOIN UF ON UF.Id = Localidade.UF_Id
LEFT JOIN LocalidadeLogradouro ON LocalidadeLogradouro.Id = PessoaEndereco.LocalidadeLogradouro_Id
LEFT JOIN Logradouro ON Logradouro.Id = LocalidadeLogradouro.Logradouro_Id
LEFT JOIN TipoLogradouro ON TipoLogradouro.Id = LocalidadeLogradouro.TipoLogradouro_Id
LEFT JOIN LocalidadeBairro ON LocalidadeBairro.Id = PessoaEndereco.LocalidadeBairro_Id
LEFT JOIN Bairro ON Bairro.Id = LocalidadeBairro.Bairro_Id
ORDER BY Titulo.ContaReceber_Id)")
        .arg(Condicao, ValorDevidoTotal(QStringLiteral("Titulo")), ValorDevidoColunas());
}

} // namespace

// A title stays in the list when its client has no residential address, because the address tables
// hang on left joins; if there are several such addresses, the one with the highest id is used.
QString TDM::ListaContasReceber()
{
    // The condition goes into the inner WHERE, where ContaReceber is still visible. Each parameter
    // is optional by being NULL, but both must be bound. With both NULL all active titles are
    // listed; with both given a title must match the two.
    return listaContasReceber(QStringLiteral(R"(ContaReceber.Ativo
    AND (:Contrato_Id IS NULL OR ContaReceber.Contrato_Id = :Contrato_Id)
    AND (:Fatura_Id IS NULL OR ContaReceber.Fatura_Id = :Fatura_Id))"));
}

QString TDM::ListaContasReceber(const QList<int>& Titulos, SqlBinds& Binds)
{
    // The ids are whole numbers written in: a list of thousands of titles goes as text, without a
    // marker and a bound value each.
    Q_UNUSED(Binds)
    QStringList ids;
    ids.reserve(Titulos.size());
    // QString::number writes plain digits without group separators whatever the locale, so a large
    // id cannot gain a comma and split in two.
    for (int id : Titulos)
        ids << QString::number(id);
    // With no ids the text becomes IN (NULL), which is valid SQL and matches no row, whereas empty
    // brackets would be a syntax error. A repeated id does not repeat its title. Unlike the other
    // overload this one does not test Ativo, so a named title is listed even when inactive, and it
    // adds nothing to Binds.
    return listaContasReceber(QStringLiteral("ContaReceber.Id IN (")
                              + (ids.isEmpty() ? QStringLiteral("NULL") : ids.join(QStringLiteral(", ")))
                              + QLatin1Char(')'));
}
