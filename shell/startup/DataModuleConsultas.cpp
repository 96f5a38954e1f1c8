// The data module's shared look-ups and checks: one query or one parameter read each.

#include "DataModule.h"

#include "Exception.h"
#include "Formats.h"
#include "KyEditDlg.h"
#include "KyMessages.h"
#include "KyRadioDlg.h"
#include "KySessionInfo.h"
#include "KyStrUtils.h"
#include "uBusca.h"
#include "uParametro.h"
#include "uPoloSeccionamentoDlg.h"
#include "DataModuleComum.h"

#include <QAction>

namespace {

const QString SSemContrato = QStringLiteral("Não existe contrato vigente em %s para o seccionamento %s.");
const QString SBloqueado = QStringLiteral("Seccionamento %s bloqueado.\r\nFavor entrar em contato com o Comercial.");
const QString SEstadoNaoLiberado = QStringLiteral("Estado não liberado para este tipo de atendimento!");
const QString SRestricaoInternacional = QStringLiteral("Agência com restrição para venda nesta linha e sentido!");
const QString STipoBilheteNaoCadastrado = QStringLiteral("Tipo de bilhete não cadastrado ou indisponivel: %s");
const QString SJaCancelado = QStringLiteral("Este registro já foi cancelado.");

const QString SFiltroSetor = QStringLiteral(
    "(<CampoSeccionamento_Id> = <Seccionamento_Id> OR <CampoSeccionamento_Id> IN   (SELECT Seccionamento_Id FROM "
    "UsuarioSeccionamento    WHERE Usuario_Id = <Usuario_Id>) OR <CampoSeccionamento_Id> IN   (SELECT "
    "GrupoSeccionamentoItem.Seccionamento_Id    FROM UsuarioGrupoSeccionamento    JOIN GrupoSeccionamentoItem ON      "
    "GrupoSeccionamentoItem.GrupoSeccionamento_Id =      UsuarioGrupoSeccionamento.GrupoSeccionamento_Id    WHERE "
    "UsuarioGrupoSeccionamento.Usuario_Id = <Usuario_Id>))");

// A read-only query on the write connection, freed when it goes out of scope.
std::unique_ptr<TKyZReadOnlyQuery> consulta(TDM& dm, const QString& sql)
{
    std::unique_ptr<TKyZReadOnlyQuery> q(dm.CriarROQuery());
    q->setSQL(sql);
    return q;
}

// A look-up with its typed codes bound (name, value), opened on the write connection where the
// one-shot SQL object read them; the readers below give its first value, 0 or an empty text
// without a row, as that object did.
std::unique_ptr<TKyZReadOnlyQuery> abrirPorCodigo(TDM& dm, const QString& sql,
                                                  std::initializer_list<std::pair<const char*, QString>> codigos)
{
    auto q = consulta(dm, sql);
    for (const auto& [nome, valor] : codigos)
        q->ParamByName(QString::fromLatin1(nome)).setAsString(valor);
    q->Open();
    return q;
}

int inteiroPorCodigo(TDM& dm, const QString& sql, std::initializer_list<std::pair<const char*, QString>> codigos)
{
    auto q = abrirPorCodigo(dm, sql, codigos);
    return q->IsEmpty() ? 0 : q->FieldAt(0).AsInteger();
}

QString textoPorCodigo(TDM& dm, const QString& sql, std::initializer_list<std::pair<const char*, QString>> codigos)
{
    auto q = abrirPorCodigo(dm, sql, codigos);
    return q->IsEmpty() ? QString() : q->FieldAt(0).AsString();
}

// The join of the departure-time members: a line's schedules with a trip on a date.
const QString SHorarioViagem = QStringLiteral(
    "FROM qbx.horario"
    " JOIN linha ON linha.id = horario.linha_id"
    " JOIN seccionamento AS origem ON origem.id = linha.SeccionamentoOrigem_Id"
    " JOIN seccionamento AS destino ON destino.id = linha.SeccionamentoDestino_Id"
    " JOIN viagem ON viagem.Horario_ID = horario.id"
    " WHERE linha.codigo = :pLinha"
    "   AND viagem.datasaida = :pDataSaida"
    "   AND upper(horario.sentido) = upper(:pSentido)");

} // namespace

// ---- Family 1: sector filter

bool TDM::RestringirSetor()
{
    const QAction* a = ActionList.Action(QStringLiteral("actNaoRestringirSetor"));
    return !(a && a->isEnabled() && a->isVisible());
}

QString TDM::FiltroSetor(const QString& CampoSeccionamento_Id)
{
    if (!RestringirSetor())
        return QString();
    // The session's ids are integers; written as such, an empty value cannot break the SQL.
    QString f = ReplaceAllText(SFiltroSetor, QStringLiteral("<CampoSeccionamento_Id>"), CampoSeccionamento_Id);
    f = ReplaceAllText(f, QStringLiteral("<Seccionamento_Id>"), QString::number(sessaoInt("Seccionamento_Id")));
    return ReplaceAllText(f, QStringLiteral("<Usuario_Id>"), QString::number(sessaoInt("Usuario_Id")));
}

// ---- Family 2: sections

int TDM::Seccionamento_Id(const QString& Codigo)
{
    return inteiroPorCodigo(*this, QStringLiteral("SELECT Id FROM Seccionamento WHERE Codigo = :Codigo"),
                            {{"Codigo", Codigo}});
}

QString TDM::Seccionamento_Nome(const QString& Codigo, const QString& Filtro, bool restringir)
{
    const QString codigo = Codigo.trimmed();
    if (codigo.isEmpty())
        return QString();
    QString filtro = ConcatSep(Filtro, QStringLiteral(" AND "), QStringLiteral("Codigo = :Codigo"));
    if (restringir)
        filtro = ConcatSep(filtro, QStringLiteral(" AND "), FiltroSetor(QStringLiteral("Seccionamento.Id")));
    return textoPorCodigo(*this, TKyZMisc::ComposeSQL(QStringLiteral("Nome"), QStringLiteral("Seccionamento"), filtro),
                          {{"Codigo", codigo}});
}

QString TDM::Seccionamento_Nome(const QString& Codigo, bool restringir)
{
    return Seccionamento_Nome(Codigo, QString(), restringir);
}

QString TDM::SeccionamentoAgencia_Nome(const QString& Codigo, bool restringir)
{
    return Seccionamento_Nome(Codigo, QStringLiteral("Tipo IN (\"Agência\",\"Agência de Turismo\",\"Agência Terceirizada\")"),
                              restringir);
}

QString TDM::SeccionamentoEstoque_Nome(const QString& Codigo, bool restringir)
{
    return Seccionamento_Nome(Codigo, QStringLiteral("Tipo <> \"Secção\""), restringir);
}

QString TDM::SeccionamentoUF(const QString& Codigo)
{
    auto q = consulta(*this, QStringLiteral("SELECT UF.Sigla FROM Seccionamento"
                                            " JOIN Localidade ON Localidade.Id = Seccionamento.Localidade_Id"
                                            " JOIN UF ON UF.Id = Localidade.UF_Id"
                                            " WHERE Seccionamento.Codigo = :Secc_Codigo "));
    q->ParamByName(QStringLiteral("Secc_Codigo")).setAsString(Codigo);
    q->Open();
    return q->IsEmpty() ? QString() : q->FieldAt(0).AsString();
}

int TDM::Seccionamento_BloqueioReservaPoltrona(const QString& Codigo)
{
    return inteiroPorCodigo(*this,
                            QStringLiteral("SELECT BloquearReservaPoltrona FROM Seccionamento WHERE Codigo = :Codigo"),
                            {{"Codigo", Codigo}});
}

bool TDM::TempoExtraBloqueioHabilitado(const QString& Seccionamento_Cod)
{
    auto q = consulta(*this, QStringLiteral("SELECT   seccionamento.Codigo FROM seccionamento"
                                            " WHERE seccionamento.Codigo = :pCodigo"
                                            "   AND seccionamento.TempoBloquearAcessoExtra"));
    q->ParamByName(QStringLiteral("pCodigo")).setAsString(Seccionamento_Cod);
    q->Open();
    return !q->IsEmpty();
}

int TDM::VerificarSeccionamentoRegiao(int secc_Id)
{
    auto q = consulta(*this, QStringLiteral("SELECT   Regiao.Nome FROM Seccionamento"
                                            " JOIN Seccionamento Administracao ON Administracao.Id = Seccionamento.Seccionamento_Id_Administracao"
                                            " JOIN Localidade ON Localidade.Id = Administracao.Localidade_Id"
                                            " JOIN UF ON UF.Id = Localidade.UF_Id"
                                            " JOIN Regiao ON Regiao.Id = UF.Regiao_Id"
                                            " WHERE Seccionamento.Id = :Seccionamento_Id "));
    q->ParamByName(QStringLiteral("Seccionamento_Id")).setAsInteger(secc_Id);
    q->Open();
    const QString regiao = q->IsEmpty() ? QString() : q->FieldAt(0).AsString();
    if (TextEquals(regiao, QStringLiteral("Norte")))
        return 1;
    if (TextEquals(regiao, QStringLiteral("Sul")))
        return 2;
    return 3;
}

// ---- Family 3: local date and time of a section

TDateTime TDM::Seccionamento_DataHora(const QString& Codigo)
{
    auto q = consulta(*this, QStringLiteral("SELECT Func_HoraLocalSecc("
                                            "(SELECT Id FROM Seccionamento WHERE Codigo = :Secc_Codigo), CURRENT_TIMESTAMP)"));
    q->ParamByName(QStringLiteral("Secc_Codigo")).setAsString(Codigo);
    q->Open();
    if (q->IsEmpty() || q->FieldAt(0).IsNull())
        return TDateTime();
    return q->FieldAt(0).AsDateTime();
}

TDateTime TDM::Seccionamento_DataHora()
{
    return Seccionamento_DataHora(sessaoStr("Seccionamento_Codigo"));
}

// ---- Family 4: agency contract

void TDM::VerificarSeccionamentoContrato(const QString& Codigo, TDateTime DataOperacao)
{
    const int diaLimite = GetParametro().AsInteger(QStringLiteral("PrazoLimiteEmDiasParaAcessoTerceiroVencido"));
    TKyZReadOnlyQuery q;
    q.setConnection(&ConnectionLeitura);
    // The limit is added as days (a date plus a number is no date on the server).
    q.setSQL(QStringLiteral(
        "SELECT   (NOT EXISTS(SELECT * FROM SeccionamentoContrato     WHERE Seccionamento_Id = Seccionamento.Id)) OR"
        "   EXISTS(SELECT * FROM SeccionamentoContrato     WHERE Seccionamento_Id = Seccionamento.Id"
        "       AND Situacao = \"Ativo\"       AND DataInicial <= :DataOperacao"
        "       AND DataFinal >= DATE_ADD(:DataOperacao, INTERVAL :DiaLimite DAY)),"
        "   (SELECT if (situacao = \"Bloqueada\",false,true) FROM SeccionamentoSituacao"
        "           WHERE  Seccionamento_Id = Seccionamento.Id           order by id desc limit 1) as situacao"
        " FROM Seccionamento WHERE Seccionamento.Codigo = :Secc_Codigo"));
    q.ParamByName(QStringLiteral("Secc_Codigo")).setAsString(Codigo);
    q.ParamByName(QStringLiteral("DataOperacao")).setAsDate(DataOperacao);
    q.ParamByName(QStringLiteral("DiaLimite")).setAsInteger(diaLimite);
    q.Open();
    const auto zero = [&](int column) { return q.IsEmpty() || q.FieldAt(column).IsNull() || q.FieldAt(column).AsInteger() == 0; };
    if (zero(0))
        RaiseErrorFmt(SSemContrato, {DateToStr(DataOperacao), Codigo});
    if (zero(1))
        RaiseErrorFmt(SBloqueado, {Codigo});
}

void TDM::VerificarSeccionamentoContrato(TDateTime DataOperacao)
{
    VerificarSeccionamentoContrato(sessaoStr("Seccionamento_Codigo"), DataOperacao);
}

void TDM::VerificarSeccionamentoContrato()
{
    VerificarSeccionamentoContrato(sessaoStr("Seccionamento_Codigo"), Seccionamento_DataHora());
}

// ---- Family 5: single values by code

int TDM::Empresa_Id(const QString& Codigo)
{
    if (Codigo.isEmpty())
        return 0;
    return inteiroPorCodigo(
        *this,
        QStringLiteral("SELECT Pessoa.Id FROM Pessoa JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Pessoa.Id"
                       " WHERE PessoaEmpresa.Codigo = :Codigo"),
        {{"Codigo", Codigo}});
}

QString TDM::Empresa_NomeUsual(const QString& Codigo)
{
    return textoPorCodigo(
        *this,
        QStringLiteral("SELECT Pessoa.NomeUsual FROM Pessoa JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Pessoa.Id"
                       " WHERE PessoaEmpresa.Codigo = :Codigo"),
        {{"Codigo", Codigo}});
}

int TDM::Funcionario_Id(const QString& Codigo, const QString& CodigoZVD)
{
    if (Codigo.isEmpty() && CodigoZVD.isEmpty())
        return 0;
    // The employee's code first, else the legacy terminal code.
    return !Codigo.isEmpty()
               ? inteiroPorCodigo(*this,
                                  QStringLiteral("SELECT Pessoa_Id FROM PessoaFuncionario WHERE Codigo = :Codigo"),
                                  {{"Codigo", Codigo}})
               : inteiroPorCodigo(
                   *this, QStringLiteral("SELECT Pessoa_Id FROM PessoaFuncionario WHERE CodigoZVD = :CodigoZVD"),
                   {{"CodigoZVD", CodigoZVD}});
}

QString TDM::Funcionario_NomeUsual(const QString& Codigo, const QString& CodigoZVD)
{
    if (Codigo.isEmpty() && CodigoZVD.isEmpty())
        return QString();
    const QString sql = QStringLiteral("SELECT Pessoa.NomeUsual FROM Pessoa JOIN PessoaFuncionario ON PessoaFuncionario.Pessoa_Id = Pessoa.Id ");
    return !Codigo.isEmpty()
               ? textoPorCodigo(*this, sql + QStringLiteral("WHERE PessoaFuncionario.Codigo = :Codigo"),
                                {{"Codigo", Codigo}})
               : textoPorCodigo(*this, sql + QStringLiteral("WHERE PessoaFuncionario.CodigoZVD = :CodigoZVD"),
                                {{"CodigoZVD", CodigoZVD}});
}

int TDM::Funcionario_Usuario_Id(const QString& Codigo, const QString& CodigoZVD)
{
    if (Codigo.isEmpty() && CodigoZVD.isEmpty())
        return 0;
    const QString sql = QStringLiteral("SELECT Usuarios.IdUser FROM Usuarios JOIN PessoaFuncionario"
                                       " ON PessoaFuncionario.Pessoa_Id = Usuarios.Pessoa_Id_Funcionario ");
    return !Codigo.isEmpty()
               ? inteiroPorCodigo(*this, sql + QStringLiteral("WHERE PessoaFuncionario.Codigo = :Codigo"),
                                  {{"Codigo", Codigo}})
               : inteiroPorCodigo(*this, sql + QStringLiteral("WHERE PessoaFuncionario.CodigoZVD = :CodigoZVD"),
                                  {{"CodigoZVD", CodigoZVD}});
}

QString TDM::Linha_Descricao(const QString& Codigo)
{
    return textoPorCodigo(*this,
                          QStringLiteral("SELECT CONCAT(Origem.Nome, \" x \", Destino.Nome) FROM Linha"
                                         " JOIN Seccionamento AS Origem ON Origem.Id = Linha.SeccionamentoOrigem_Id"
                                         " JOIN Seccionamento AS Destino ON Destino.Id = Linha.SeccionamentoDestino_Id"
                                         " WHERE Linha.Codigo = :Codigo"),
                          {{"Codigo", Codigo}});
}

QString TDM::Linha_Empresa(const QString& Codigo)
{
    auto q = consulta(*this, QStringLiteral("SELECT PessoaEmpresa.Codigo FROM Linha"
                                            " JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Linha.Pessoa_Id"
                                            " WHERE Linha.Codigo = :Codigo"));
    q->ParamByName(QStringLiteral("Codigo")).setAsString(Codigo);
    q->Open();
    return q->IsEmpty() ? QString() : q->FieldAt(0).AsString();
}

bool TDM::VerificarLinhaEstadual(const QString& Linha_Codigo)
{
    auto q = consulta(*this, QStringLiteral("SELECT   IF(LocOrigem.UF_Id = LocDestino.UF_Id, True, False) AS EEstadual FROM Linha"
                                            " JOIN Seccionamento SeccOrigem ON SeccOrigem.Id = Linha.SeccionamentoOrigem_Id"
                                            " JOIN Localidade LocOrigem ON LocOrigem.Id = SeccOrigem.Localidade_Id"
                                            " JOIN Seccionamento SeccDestino ON SeccDestino.Id = Linha.SeccionamentoDestino_Id"
                                            " JOIN Localidade LocDestino ON LocDestino.Id = SeccDestino.Localidade_Id"
                                            " WHERE Linha.Codigo = :Linha_Codigo"));
    q->ParamByName(QStringLiteral("Linha_Codigo")).setAsString(Linha_Codigo);
    q->Open();
    return !q->IsEmpty() && q->FieldAt(0).AsInteger() == 1;
}

QString TDM::CalcTipLin(const QString& Origem, const QString& Destino)
{
    auto q = consulta(*this, QStringLiteral("SELECT UF.Pais_Id, Localidade.UF_Id FROM Seccionamento"
                                            " JOIN Localidade ON Localidade.Id = Seccionamento.Localidade_Id"
                                            " JOIN UF ON UF.Id = Localidade.UF_Id"
                                            " WHERE Seccionamento.Codigo = :Codigo"));
    const auto lugar = [&](const QString& codigo) -> std::optional<std::pair<Variant, Variant>> {
        q->Close();
        q->ParamByName(QStringLiteral("Codigo")).setAsString(codigo);
        q->Open();
        if (q->IsEmpty())
            return std::nullopt;
        return std::pair{q->FieldAt(0).Value(), q->FieldAt(1).Value()};
    };
    const auto o = lugar(Origem);
    const auto d = lugar(Destino);
    if (!o || !d)
        return QString();
    // The country decides first: states of two countries may share an id.
    if (o->first.toInt64() != d->first.toInt64())
        return QStringLiteral("4");
    if (o->second.toInt64() != d->second.toInt64())
        return QStringLiteral("3");
    return QStringLiteral("2");
}

bool TDM::VerificaTrechoEstadual(const QString& Embarque, const QString& Desembarque)
{
    auto q = consulta(*this, QStringLiteral("SELECT Func_VerificaTrechoEstadual(:Embarque_Codigo, :Desembarque_Codigo) AS TrechoEstadual"));
    q->ParamByName(QStringLiteral("Embarque_Codigo")).setAsString(Embarque);
    q->ParamByName(QStringLiteral("Desembarque_Codigo")).setAsString(Desembarque);
    q->Open();
    return !q->IsEmpty() && q->FieldAt(0).AsInteger() == 1;
}

bool TDM::VerificaEstadualRO(const QString& pEmbarque, const QString& pDesembarque)
{
    auto q = consulta(*this, QStringLiteral("SELECT EXISTS(SELECT 1 FROM Seccionamento AS Embarque"
                                            " JOIN Localidade AS LocEmbarque ON LocEmbarque.Id = Embarque.Localidade_Id"
                                            " JOIN UF AS UFEmbarque ON UFEmbarque.Id = LocEmbarque.UF_Id"
                                            " JOIN Seccionamento AS Desembarque ON Desembarque.Codigo = :pDesembarque"
                                            " JOIN Localidade AS LocDesembarque ON LocDesembarque.Id = Desembarque.Localidade_Id"
                                            " JOIN UF AS UFDesembarque ON UFDesembarque.Id = LocDesembarque.UF_Id"
                                            " WHERE Embarque.Codigo = :pEmbarque"
                                            "   AND UFEmbarque.Sigla = UFDesembarque.Sigla AND UFEmbarque.Sigla = \"RO\")"));
    q->ParamByName(QStringLiteral("pEmbarque")).setAsString(pEmbarque);
    q->ParamByName(QStringLiteral("pDesembarque")).setAsString(pDesembarque);
    q->Open();
    return q->FieldAt(0).AsInteger() == 1;
}

Currency TDM::VerificaKmPercurso(int Viagem_Id, const QString& Embarque, const QString& Desembarque)
{
    auto q = consulta(*this, QStringLiteral("SELECT   Func_ViagemKmTotal_Seccionamento(:Viagem_Id, Consulta.Destino_Id) -"
                                            "   Func_ViagemKmTotal_Seccionamento(:Viagem_Id, Consulta.Origem_Id) AS KMPercurso"
                                            " FROM (    SELECT      (SELECT Id FROM Seccionamento WHERE Codigo = :Embarque_Codigo) AS Origem_Id,"
                                            "      (SELECT Id FROM Seccionamento WHERE Codigo = :Desembarque_Codigo) AS Destino_Id ) AS Consulta"));
    q->ParamByName(QStringLiteral("Viagem_Id")).setAsInteger(Viagem_Id);
    q->ParamByName(QStringLiteral("Embarque_Codigo")).setAsString(Embarque);
    q->ParamByName(QStringLiteral("Desembarque_Codigo")).setAsString(Desembarque);
    q->Open();
    return q->IsEmpty() || q->FieldAt(0).IsNull() ? Currency() : q->FieldAt(0).AsCurrency();
}

// ---- Vehicle types, seat maps and schedules

int TDM::TipoVeiculo_Id(const QString& CategoriaZVD)
{
    if (CategoriaZVD.isEmpty())
        return 0;
    return inteiroPorCodigo(*this, QStringLiteral("SELECT Id FROM TipoVeiculo WHERE CategoriaZVD = :CategoriaZVD"),
                            {{"CategoriaZVD", CategoriaZVD}});
}

QString TDM::TipoVeiculo_CategoriaZVD(int Id)
{
    return ZMisc.AsString(QStringLiteral("CategoriaZVD"), QStringLiteral("TipoVeiculo"), QStringLiteral("Id = ") + QString::number(Id));
}

QString TDM::TipoVeiculo_DescricaoReduzida(const QString& CategoriaZVD)
{
    return textoPorCodigo(
        *this, QStringLiteral("SELECT Descricao_Reduzida FROM TipoVeiculo WHERE CategoriaZVD = :CategoriaZVD"),
        {{"CategoriaZVD", CategoriaZVD}});
}

QString TDM::CategoriaZVD_Lista(int VizoPoltrona_Id)
{
    auto q = consulta(*this, QStringLiteral("SELECT Func_ViagemVizoPoltrona_Categoria(:VizoPoltrona_Id) AS CategoriaZVD_Lista"));
    q->ParamByName(QStringLiteral("VizoPoltrona_Id")).setAsInteger(VizoPoltrona_Id);
    q->Open();
    return q->IsEmpty() ? QString() : q->FieldAt(0).AsString();
}

bool TDM::VerificarTipoVeiculoMisto(int VizoPoltrona_Id)
{
    return ZMisc.AsInteger(QStringLiteral("TipoVeiculoMisto"), QStringLiteral("VizoPoltrona"),
                           QStringLiteral("Id = ") + QString::number(VizoPoltrona_Id))
        == 1;
}

bool TDM::VerificarVendaMultiplasTarifas(int Horario_Id)
{
    return ZMisc.AsInteger(QStringLiteral("VendaMultiplasTarifas"), QStringLiteral("Horario"),
                           QStringLiteral("Id = ") + QString::number(Horario_Id))
        == 1;
}

std::unique_ptr<QStringList> TDM::getHorarios(const QString& pLinha, const QString& pSentido, TDateTime pDataSaida)
{
    if (pLinha.isEmpty())
        return nullptr;
    // The times of the schedules: a schedule with an extra trip on the date is listed once.
    auto q = consulta(*this, QStringLiteral("SELECT DISTINCT horario.horasaida ") + SHorarioViagem
                                 + QStringLiteral(" ORDER BY horario.horasaida"));
    q->ParamByName(QStringLiteral("pLinha")).setAsString(pLinha);
    q->ParamByName(QStringLiteral("pSentido")).setAsString(pSentido);
    q->ParamByName(QStringLiteral("pDataSaida")).setAsDate(pDataSaida);
    q->Open();
    if (q->IsEmpty())
        return nullptr;
    auto lista = std::make_unique<QStringList>();
    for (q->First(); !q->Eof(); q->Next())
        lista->append(q->FieldAt(0).AsString());
    return lista;
}

namespace {

// The first departure of the join at the time, by trip id so that the same row comes each time.
int primeiraSaida(TDM& dm, const QString& coluna, const QString& pLinha, const QString& pSentido, const QString& pHorario,
                  TDateTime pDataSaida)
{
    if (pLinha.isEmpty() || pSentido.isEmpty() || pHorario.isEmpty())
        return 0;
    auto q = consulta(dm, QStringLiteral("SELECT ") + coluna + QLatin1Char(' ') + SHorarioViagem
                              + QStringLiteral("   AND horario.horasaida = :pHorario ORDER BY viagem.id LIMIT 1"));
    q->ParamByName(QStringLiteral("pLinha")).setAsString(pLinha);
    q->ParamByName(QStringLiteral("pSentido")).setAsString(pSentido);
    q->ParamByName(QStringLiteral("pHorario")).setAsString(pHorario);
    q->ParamByName(QStringLiteral("pDataSaida")).setAsDate(pDataSaida);
    q->Open();
    return q->IsEmpty() ? 0 : q->FieldAt(0).AsInteger();
}

} // namespace

int TDM::getHorario_id(const QString& pLinha, const QString& pSentido, const QString& pHorario, TDateTime pDataSaida)
{
    return primeiraSaida(*this, QStringLiteral("horario.id"), pLinha, pSentido, pHorario, pDataSaida);
}

int TDM::getVizoPoltrona_id(const QString& pLinha, const QString& pSentido, const QString& pHorario, TDateTime pDataSaida)
{
    return primeiraSaida(*this, QStringLiteral("viagem.VizoPoltrona_Id"), pLinha, pSentido, pHorario, pDataSaida);
}

int TDM::getVeiculo(const QString& pLinha, const QString& pSentido, const QString& pHorario, TDateTime pDataSaida)
{
    return primeiraSaida(*this, QStringLiteral("horario.TipoVeiculo_Id"), pLinha, pSentido, pHorario, pDataSaida);
}

int TDM::getViagem_id(const QString& pLinha, const QString& pSentido, const QString& pHorario, TDateTime pDataSaida)
{
    return primeiraSaida(*this, QStringLiteral("viagem.id"), pLinha, pSentido, pHorario, pDataSaida);
}

void TDM::AtualizarSincronizacaoNeo4j(int Viagem_Id)
{
    auto q = consulta(*this, QStringLiteral("UPDATE Viagem SET SincronizacaoNeo4j = NULL WHERE Id = :Viagem_Id"));
    q->ParamByName(QStringLiteral("Viagem_Id")).setAsInteger(Viagem_Id);
    q->ExecSQL();
}

void TDM::InvalidarHorarioCache() {}

QString TDM::ConsultarUFOperadora(const QString& Tipo, const QString& UF_Sigla)
{
    auto q = consulta(*this, QStringLiteral("SELECT UFOperadora.Descricao FROM UFOperadora JOIN UF ON UF.Id = UFOperadora.UF_Id"
                                            " WHERE UF.Sigla = :UF_Sigla AND UFOPeradora.Tipo = :Tipo"));
    q->ParamByName(QStringLiteral("UF_Sigla")).setAsString(UF_Sigla);
    q->ParamByName(QStringLiteral("Tipo")).setAsString(Tipo);
    q->Open();
    return q->IsEmpty() ? QString() : q->FieldAt(0).AsString();
}

// ---- Ticket types and vehicle categories

QString TDM::TipoBilhete(const QString& Codigo)
{
    return textoPorCodigo(*this, QStringLiteral("SELECT Descricao FROM TipoBilhete WHERE Codigo = :Codigo"),
                          {{"Codigo", Codigo}});
}

QString TDM::TipoBilhete_Descricao(const QString& Codigo)
{
    auto q = consulta(*this, QStringLiteral("SELECT Codigo, Descricao FROM TipoBilhete WHERE Codigo = :Codigo "));
    q->ParamByName(QStringLiteral("Codigo")).setAsString(Codigo);
    q->Open();
    if (q->IsEmpty())
        RaiseErrorFmt(STipoBilheteNaoCadastrado, {Codigo});
    return q->FieldByName(QStringLiteral("Descricao")).AsString();
}

int TDM::VerificarCategoriaNota(const QString& Categoria)
{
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

bool TDM::CategoriaNaoPermitidaIdosoGratuito(const QString& Codigo) { return !naLista(Codigo, "CategoriaPermitidaIdosoGratuito"); }
bool TDM::CategoriaNaoPermitidaIdosoMelhorIdade(const QString& Codigo) { return !naLista(Codigo, "MelhorIdadeCategoriaPermitida"); }
bool TDM::CategoriaNaoPermitidaIdosoParcial(const QString& Codigo) { return naLista(Codigo, "CategoriaNaoMarcaIdosoParcial"); }
bool TDM::CategoriaNaoPermitidaJovemGratuito(const QString& Codigo) { return !naLista(Codigo, "CategoriaPermitidaJovemGratuito"); }
bool TDM::CategoriaNaoPermitidaJovemParcial(const QString& Codigo) { return naLista(Codigo, "CategoriaNaoMarcaJovemParcial"); }
bool TDM::CategoriaNaoPermitidaMilitar(const QString& Codigo) { return !naLista(Codigo, "CategoriaPermitidaMilitar"); }
bool TDM::CategoriaNaoPermitidaPasse(const QString& Codigo) { return !naLista(Codigo, "CategoriaDisponivelPasseDeficiente"); }

void TDM::VerificarEstadoAtendimentoMilitar()
{
    if (!StrInList(SeccionamentoUF(sessaoStr("Seccionamento_Codigo")), GetParametro().AsString(QStringLiteral("UFPermissaoAtendimentoMilitar"))))
        RaiseError(SEstadoNaoLiberado);
}

void TDM::VerificarEstadoAtendimentoEstudanteParcial()
{
    if (!StrInList(SeccionamentoUF(sessaoStr("Seccionamento_Codigo")),
                   GetParametro().AsString(QStringLiteral("UFPermissaoAtendimentoEstudanteParcial"))))
        RaiseError(SEstadoNaoLiberado);
}

void TDM::VerificarBloqueioInternacional(const QString& Linha, const QString& Sentido)
{
    const QString bloqueio = GetParametro().AsString(QStringLiteral("BloqueioInternacionalPorLinha"));
    if (StrContains(Linha, bloqueio) && StrContains(Sentido, bloqueio)
        && GetParametro().AsBoolean(QStringLiteral("BloqueioInternacionalPorAgencia")))
        RaiseError(SRestricaoInternacional);
}

bool TDM::BPeHabilitado_Seccionamento(const QString& Seccionamento_Codigo)
{
    if (Seccionamento_Codigo.trimmed().isEmpty())
        RaiseError(QStringLiteral("Seccionamento não informado!"));
    return GetParametro().AsBoolean(QStringLiteral("BPeHabilitado_Seccionamento"), Seccionamento_Codigo);
}

// ---- Family 7: rules in force on a date

bool TDM::VerificaRegraPorDataVigente(int secc_Id, int Tipo, TDateTime DataViagem)
{
    const int regiao = VerificarSeccionamentoRegiao(secc_Id);
    // Only the first rule counts: the oldest, so that the answer does not depend on the plan.
    auto q = consulta(*this, QStringLiteral("SELECT   RegrasPorData.Id,   RegrasPorData.TipoBloqueio FROM RegrasPorData"
                                            " JOIN RegrasPorDataVigencia ON RegrasPorDataVigencia.RegrasPorData_Id = RegrasPorData.Id"
                                            " JOIN Vigencia ON Vigencia.Id = RegrasPorDataVigencia.Vigencia_Id"
                                            " WHERE RegrasPorData.Tipo = :Tipo"
                                            "   AND (Vigencia.DataInicial IS NULL OR Vigencia.DataInicial <= :DataViagem)"
                                            "   AND (Vigencia.DataFinal IS NULL OR Vigencia.DataFinal >= :DataViagem)"
                                            "   AND NOT EXISTS(SELECT * FROM VigenciaCancel     WHERE VigenciaCancel.Vigencia_Id = Vigencia.Id)"
                                            " ORDER BY RegrasPorData.Id, Vigencia.Id"));
    q->ParamByName(QStringLiteral("Tipo")).setAsInteger(Tipo);
    q->ParamByName(QStringLiteral("DataViagem")).setAsDate(DataViagem);
    q->Open();
    if (q->IsEmpty())
        return false;
    const int tipoBloqueio = q->FieldByName(QStringLiteral("TipoBloqueio")).AsInteger();
    return tipoBloqueio == 3 || tipoBloqueio == regiao;
}

bool TDM::VendaPorDataViagemVigencia(TDateTime DataViagem)
{
    return VerificaRegraPorDataVigente(sessaoInt("Seccionamento_Id"), 2, DataViagem);
}

bool TDM::VigenciaPermissaoDescontoAutorizado(TDateTime DataDesconto)
{
    return VerificaRegraPorDataVigente(sessaoInt("Seccionamento_Id"), 3, DataDesconto);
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
    if (!dlg.Execute())
        throw EAbort();
    const QString motivo = dlg.Value();
    if (MessageDlgDef(QStringLiteral("Deseja realmente cancelar este registro?"), mtConfirmation, {mbYes, mbNo}, mbNo) != mrYes)
        throw EAbort();
    Connection.StartTransaction();
    try {
        // The period's row is locked first, so two users cancelling at once give one cancellation.
        ZMisc.Execute(QStringLiteral("SELECT Id FROM Vigencia WHERE Id = %d FOR UPDATE"), {Vigencia_Id});
        if (ZMisc.AsInteger(QStringLiteral("SELECT COUNT(*) FROM VigenciaCancel WHERE Vigencia_Id = ") + QString::number(Vigencia_Id)) > 0)
            RaiseError(SJaCancelado);
        auto q = consulta(*this, QStringLiteral("INSERT INTO VigenciaCancel(Usuario_Id, Vigencia_Id, DataCancel, HoraCancel, Obs)"
                                                " VALUES(:Usuario_Id, :Vigencia_Id, CURRENT_DATE, CURRENT_TIME, :Obs)"));
        q->ParamByName(QStringLiteral("Usuario_Id")).setAsInteger(sessaoInt("Usuario_Id"));
        q->ParamByName(QStringLiteral("Vigencia_Id")).setAsInteger(Vigencia_Id);
        q->ParamByName(QStringLiteral("Obs")).setAsString(motivo);
        q->ExecSQL();
        Connection.Commit();
    } catch (...) {
        Connection.Rollback();
        throw;
    }
}

// ---- Partner agencies with the card product

namespace {

const QString SCartaoKycard = QStringLiteral("SELECT EXISTS(SELECT Id FROM SeccionamentoCartaoKycard  WHERE Seccionamento_Id = :Seccionamento_Id"
                                             "   AND Ativo ) AS CartaoKycardAtivo");

} // namespace

bool TDM::validarAgenciaParceira()
{
    if (VerificarAgenciaKyCard(0))
        RaiseError(QStringLiteral("Módulo não habilitado para este seccionamento!"));
    return false;
}

bool TDM::VerificarAgenciaKyCard(int iSeccionamento_Id)
{
    auto q = consulta(*this, SCartaoKycard);
    q->ParamByName(QStringLiteral("Seccionamento_Id")).setAsInteger(iSeccionamento_Id == 0 ? sessaoInt("Seccionamento_Id") : iSeccionamento_Id);
    q->Open();
    return q->FieldAt(0).AsInteger() == 1;
}

// ---- Family 9: small choices

int TDM::Verificar_TipoGrupoSeccionamento()
{
    int indice = -1;
    if (!TKyRadioDlg::ClassExecute(QStringLiteral("Escolha um tipo de grupo"),
                                   {QStringLiteral("&Grupo de CEEM"), QStringLiteral("&Grupo de seccionamento")}, indice))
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
    if (!GetBusca().CEEM(CEEM))
        return QString();
    QString polos;
    ExecutarPoloSeccionamentoDlg(CEEM.Id, polos);
    if (polos.isEmpty())
        RaiseError(QStringLiteral("Nenhum dos polos disponíveis para a CEEM escolhido!"));
    return Format(QStringLiteral("Seccionamento.Id IN (SELECT Seccionamento_Id FROM PoloSeccionamento WHERE Polo_Id IN (%s))"),
                  {polos});
}

// ---- The receivables list

QString TDM::ListaContasReceber()
{
    // The inner table computes each title's amount due: its value with its differences, plus
    // simple interest at the client class's monthly rate for each day late beyond the grace
    // days, up to the receipt (today when still open).
    return QStringLiteral(
        "SELECT\n"
        "  Titulo.Empresa_Codigo,\n"
        "  Titulo.Empresa_Nome,\n"
        "  Titulo.Empresa_NomeUsual,\n"
        "  Titulo.Cliente_NumDocto,\n"
        "  Titulo.Cliente_RazaoSocial,\n"
        "  Titulo.Cliente_Telefone,\n"
        "  IF(IFNULL(PessoaEndereco.Logradouro, \"\") <> \"\", PessoaEndereco.Logradouro,\n"
        "     UPPER(CONCAT_WS(\" \", TipoLogradouro.Descricao, Logradouro.Nome))) AS Cliente_Logradouro,\n"
        "  PessoaEndereco.Numero AS Cliente_Numero,\n"
        "  IF(IFNULL(PessoaEndereco.Bairro, \"\") <> \"\", PessoaEndereco.Bairro, UPPER(Bairro.Nome)) AS Cliente_Bairro,\n"
        "  Localidade.CodigoIBGE AS Cliente_Localidade,\n"
        "  Localidade.Nome AS Cliente_LocalidadeNome,\n"
        "  UF.Sigla AS Cliente_UF,\n"
        "  UPPER(UF.Nome) AS Cliente_UFNome,\n"
        "  IF((SELECT COUNT(*) FROM LocalidadeCEP WHERE LocalidadeCEP.Localidade_Id = Localidade.Id) = 1,\n"
        "     (SELECT LocalidadeCEP.CEP FROM LocalidadeCEP WHERE LocalidadeCEP.Localidade_Id = Localidade.Id),\n"
        "     LocalidadeLogradouro.CEP) AS Cliente_CEP,\n"
        "  \"NULL\" AS NossoNumero,\n"
        "  Titulo.Numero,\n"
        "  Titulo.DataLancamento,\n"
        "  Titulo.DataVencimento,\n"
        "  Titulo.ValorTitulo + ROUND(Titulo.ValorTitulo * Titulo.TaxaJuro * Titulo.Atraso / 30 / 100, 2) AS TotalTitulo,\n"
        "  0 AS JurosMora,\n"
        "  \"NULL\" AS PrazoProtesto,\n"
        "  \"A\" AS Situacao,\n"
        "  \"NULL\" AS Banco,\n"
        "  \"NULL\" AS Agencia,\n"
        "  \"NULL\" AS NumeroCC,\n"
        "  Titulo.Responsavel_Codigo,\n"
        "  Titulo.CodigoQUARVO,\n"
        "  Titulo.ContaReceber_Id\n"
        "FROM (\n"
        "  SELECT\n"
        "    ContaReceber.Id AS ContaReceber_Id,\n"
        "    ContaReceber.Numero,\n"
        "    ContaReceber.DataLancamento,\n"
        "    ContaReceber.DataVencimento,\n"
        "    ContaReceber.Pessoa_Id_Cliente,\n"
        "    PessoaEmpresa.Codigo AS Empresa_Codigo,\n"
        "    Empresa.Nome AS Empresa_Nome,\n"
        "    Empresa.NomeUsual AS Empresa_NomeUsual,\n"
        "    COALESCE(IF(Cliente.Tipo = \"Fisica\", PessoaFisica.CPF, PessoaJuridica.CNPJ),\n"
        "      (SELECT IF(Coligada.Tipo = \"Fisica\", ColigadaFisica.CPF, ColigadaJuridica.CNPJ)\n"
        "       FROM PessoaColigada\n"
        "       JOIN Pessoa AS Coligada ON Coligada.Id = PessoaColigada.Pessoa_Id_Coligada\n"
        "       LEFT JOIN PessoaFisica AS ColigadaFisica ON ColigadaFisica.Pessoa_Id = Coligada.Id\n"
        "       LEFT JOIN PessoaJuridica AS ColigadaJuridica ON ColigadaJuridica.Pessoa_Id = Coligada.Id\n"
        "       WHERE PessoaColigada.Pessoa_Id = Cliente.Id\n"
        "       ORDER BY PessoaColigada.Id LIMIT 1)) AS Cliente_NumDocto,\n"
        "    Cliente.Nome AS Cliente_RazaoSocial,\n"
        "    COALESCE(Cliente.Telefone1, Cliente.Telefone2, Cliente.Telefone3) AS Cliente_Telefone,\n"
        "    Responsavel.Codigo AS Responsavel_Codigo,\n"
        "    TipoDocumento.CodigoQUARVO,\n"
        "    GREATEST(DATEDIFF(IFNULL(ContaReceber.DataRecebimento, CURRENT_DATE),\n"
        "      DATE_ADD(ContaReceber.DataVencimento, INTERVAL IFNULL(PessoaClassificacaoCliente.CarenciaDias, 0) DAY)), 0) AS Atraso,\n"
        "    ContaReceber.Valor + IFNULL((SELECT SUM(ContaReceberDiferenca.Valor) FROM ContaReceberDiferenca\n"
        "      WHERE ContaReceberDiferenca.ContaReceber_Id = ContaReceber.Id), 0) AS ValorTitulo,\n"
        "    IFNULL(PessoaClassificacaoCliente.JurosMensal, 0) AS TaxaJuro\n"
        "  FROM ContaReceber\n"
        "  JOIN Pessoa AS Cliente ON Cliente.Id = ContaReceber.Pessoa_Id_Cliente\n"
        "  LEFT JOIN PessoaFisica ON PessoaFisica.Pessoa_Id = Cliente.Id\n"
        "  LEFT JOIN PessoaJuridica ON PessoaJuridica.Pessoa_Id = Cliente.Id\n"
        "  LEFT JOIN PessoaClassificacaoCliente ON PessoaClassificacaoCliente.Id = Cliente.PessoaClassificacaoCliente_Id\n"
        "  LEFT JOIN Seccionamento AS Responsavel ON Responsavel.Id = ContaReceber.Seccionamento_Id_Responsavel\n"
        "  LEFT JOIN TipoDocumento ON TipoDocumento.Id = ContaReceber.TipoDocumento_Id\n"
        "  LEFT JOIN Contrato ON Contrato.Id = ContaReceber.Contrato_Id\n"
        "  LEFT JOIN Pessoa AS Empresa ON Empresa.Id = Contrato.Pessoa_Id_Empresa\n"
        "  LEFT JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Contrato.Pessoa_Id_Empresa\n"
        "  WHERE ContaReceber.Ativo\n"
        "    AND (:Contrato_Id IS NULL OR ContaReceber.Contrato_Id = :Contrato_Id)\n"
        "    AND (:Fatura_Id IS NULL OR ContaReceber.Fatura_Id = :Fatura_Id)\n"
        ") AS Titulo\n"
        "LEFT JOIN PessoaEndereco ON PessoaEndereco.Id = (SELECT MAX(Residencial.Id) FROM PessoaEndereco AS Residencial\n"
        "  WHERE Residencial.Pessoa_Id = Titulo.Pessoa_Id_Cliente AND Residencial.Tipo = \"Residencial\")\n"
        "LEFT JOIN Localidade ON Localidade.Id = PessoaEndereco.Localidade_Id\n"
        "LEFT JOIN UF ON UF.Id = Localidade.UF_Id\n"
        "LEFT JOIN LocalidadeLogradouro ON LocalidadeLogradouro.Id = PessoaEndereco.LocalidadeLogradouro_Id\n"
        "LEFT JOIN Logradouro ON Logradouro.Id = LocalidadeLogradouro.Logradouro_Id\n"
        "LEFT JOIN TipoLogradouro ON TipoLogradouro.Id = LocalidadeLogradouro.TipoLogradouro_Id\n"
        "LEFT JOIN LocalidadeBairro ON LocalidadeBairro.Id = PessoaEndereco.LocalidadeBairro_Id\n"
        "LEFT JOIN Bairro ON Bairro.Id = LocalidadeBairro.Bairro_Id\n"
        "ORDER BY Titulo.ContaReceber_Id");
}
