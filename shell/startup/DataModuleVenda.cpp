// The data module's sale and ticket services: sales and their items with the payment step,
// tickets of the legacy schema by their printed key, reservation numbering, the RMD number, trip
// motives, requisitioned tickets, fares and discounts through the sale engines, dynamic pricing
// and the promotional special seats of a trip.

#include "DataModule.h"

#include "Exception.h"
#include "Formats.h"
#include "KyDataSetDlg.h"
#include "KyMessages.h"
#include "KyProcess.h"
#include "KyRadioDlg.h"
#include "KySessionInfo.h"
#include "KyStrUtils.h"
#include "KyWaitDlg.h"
#include "uMotoresVenda.h"
#include "uParametro.h"
#include "uRegistros.h"
#include "DataModuleComum.h"

#include <algorithm>

namespace {

const QString SOperacaoNaoConcluida = QStringLiteral("não foi possível concluir a operação!\rPor favor, tente novamente.");
const QString SMotivoNaoEncontrado = QStringLiteral("Viagem motivo tipo não encontrado ou indisponível: ");
// A duplicate number (a writer that took no lock) is taken again this many times.
constexpr int TentativasNumeracao = 3;

// The first column of the first row as an integer; 0 without a row or for NULL.
int inteiro(TKyZReadOnlyQuery& q)
{
    q.Open();
    return q.IsEmpty() || q.FieldAt(0).IsNull() ? 0 : q.FieldAt(0).AsInteger();
}

// A ticket number as the legacy schema keeps it: the integer zero-filled to 10.
QString numeroBilhete(const QString& Bilhete)
{
    return Int64ToStrZero(StrToInt64(Bilhete.trimmed()), 10);
}

const QString SPassagemPorChave = QStringLiteral(
    "SELECT Id FROM RoDAZ.MVDQA50   WHERE Codigo = LPAD(:Codigo, 5, \"0\")     AND Modelo = LPAD(:Modelo, 10, \" \")"
    "     AND Serie = LPAD(:Serie, 5, \" \")     AND Bilhete = LPAD(:Bilhete, 10, \"0\") ");

// The joins from a printed form to its product's company, model and series.
const QString SImpressoJoins = QStringLiteral(
    " JOIN Produto ON Produto.Id = ProdutoIndividual.Produto_Id"
    " JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Produto.Pessoa_Id_Empresa"
    " JOIN ProdutoImpresso ON ProdutoImpresso.Produto_Id = Produto.Id"
    " JOIN ModeloImpresso ON ModeloImpresso.Id = ProdutoImpresso.ModeloImpresso_Id"
    " JOIN SerieImpresso ON SerieImpresso.Id = ProdutoImpresso.SerieImpresso_Id");

// The last digit of a number written as text (0 when it is not a number).
int ultimoDigito(const QString& texto)
{
    const auto v = TryStrToInt64(texto);
    return v ? int(*v % 10) : 0;
}

std::int64_t inteiroOuZero(const QString& texto)
{
    return TryStrToInt64(texto).value_or(0);
}

// x * p / 100 rounded to cents, halves away from zero, without an intermediate rounding.
Currency percentualCentavos(Currency valor, Currency percentual)
{
    const __int128 produto = __int128(valor.raw()) * percentual.raw(); // units of 1e-8
    constexpr __int128 unidade = __int128(Currency::Scale) * 100 * 100; // to cents, and / 100
    const __int128 meio = unidade / 2;
    const __int128 centavos = produto >= 0 ? (produto + meio) / unidade : -((-produto + meio) / unidade);
    return Currency::fromRaw(std::int64_t(centavos * 100));
}

// Rounds raw / divisor to the nearest integer, ties to even.
std::int64_t divPar(__int128 raw, __int128 divisor)
{
    __int128 q = raw / divisor;
    __int128 r = raw % divisor;
    if (r < 0) {
        r = -r;
        const __int128 dobro = 2 * r;
        if (dobro > divisor || (dobro == divisor && (q % 2) != 0))
            --q;
    } else {
        const __int128 dobro = 2 * r;
        if (dobro > divisor || (dobro == divisor && (q % 2) != 0))
            ++q;
    }
    return std::int64_t(q);
}

} // namespace

// ---- Sales

int TDM::GravarVenda(const QString& TipoVenda, int Agencia, int Agente)
{
    const TDateTime local = ZMisc.AsDateTime(QStringLiteral("SELECT Func_HoraLocalSecc(%d, CURRENT_TIMESTAMP)"), {Agencia});
    auto q = consulta(Connection, QStringLiteral("INSERT INTO Venda SET   Tipo = :TipoVenda,   Confirmada = 0,"
                                                 "   DataOperacao = :DataHoraLocalSecc,   DataRegistro = :DataHoraLocalSecc,"
                                                 "   HoraRegistro = :DataHoraLocalSecc,   Seccionamento_Id = :Agencia_Id,"
                                                 "   Pessoa_Id_Vendedor = :Agente_Id,   Usuarios_Id = :Usuario_Id "));
    param(*q, "TipoVenda").setAsString(TipoVenda);
    param(*q, "DataHoraLocalSecc").setAsDateTime(local);
    param(*q, "Agencia_Id").setAsInteger(Agencia);
    param(*q, "Agente_Id").setAsInteger(Agente);
    param(*q, "Usuario_Id").setAsInteger(sessaoInt("Usuario_Id"));
    q->ExecSQL();
    return int(q->LastInsertId());
}

int TDM::VerificarVendaAberta(const QString& TipoVenda, const QString& Agencia, int Agente)
{
    auto q = consulta(Connection, QStringLiteral(" SELECT Id FROM Venda  WHERE Tipo = :TipoVenda   AND Confirmada = 0"
                                                 "    AND Seccionamento_Id = :Agencia_Id    AND Pessoa_Id_Vendedor = :Agente_Id"
                                                 "    AND Usuarios_Id = :Usuario_Id  ORDER BY Id DESC LIMIT 1"));
    param(*q, "TipoVenda").setAsString(TipoVenda);
    param(*q, "Agencia_Id").setAsInteger(Seccionamento_Id(Agencia));
    param(*q, "Agente_Id").setAsInteger(Agente);
    param(*q, "Usuario_Id").setAsInteger(sessaoInt("Usuario_Id"));
    return inteiro(*q);
}

void TDM::GravarVendaItem(int Venda, const QString& Empresa, const QString& Modelo, const QString& Serie,
                          const QString& Bilhete)
{
    auto passagem = consulta(Connection, SPassagemPorChave);
    param(*passagem, "Codigo").setAsString(Empresa);
    param(*passagem, "Modelo").setAsString(Modelo);
    param(*passagem, "Serie").setAsString(Serie);
    param(*passagem, "Bilhete").setAsString(Bilhete);
    const int passagem_Id = inteiro(*passagem);

    const int numero = StrToInt(Bilhete.trimmed());
    auto impresso = consulta(Connection, QStringLiteral("SELECT ProdutoIndividual.Id FROM ProdutoIndividual") + SImpressoJoins
                                             + QStringLiteral(" WHERE PessoaEmpresa.Codigo = :Empresa AND ModeloImpresso.Codigo = :Modelo"
                                                              "   AND SerieImpresso.Codigo = :Serie AND ProdutoIndividual.Numero = :Numero"));
    param(*impresso, "Empresa").setAsString(Empresa);
    param(*impresso, "Modelo").setAsString(Modelo.trimmed());
    param(*impresso, "Serie").setAsString(Serie.trimmed());
    param(*impresso, "Numero").setAsInteger(numero);
    const int impresso_Id = inteiro(*impresso);

    auto q = consulta(Connection, QStringLiteral("INSERT INTO VendaItem SET   Venda_Id = :Venda_Id,   MVDQA50_Id = :MVDQA50_Id,"
                                                 "   ProdutoIndividual_Id = :ProdutoIndividual_Id"));
    param(*q, "Venda_Id").setAsInteger(Venda);
    param(*q, "MVDQA50_Id").setAsInteger(passagem_Id);
    param(*q, "ProdutoIndividual_Id").setAsInteger(impresso_Id);
    q->ExecSQL();
}

void TDM::GravarVendaItemReserva(int Venda, int Reserva)
{
    auto q = consulta(Connection, QStringLiteral("INSERT INTO VendaItemReserva SET   Venda_Id = :Venda_Id,   MVDQA50_Id = :Reserva_Id"));
    param(*q, "Venda_Id").setAsInteger(Venda);
    param(*q, "Reserva_Id").setAsInteger(Reserva);
    q->ExecSQL();
}

void TDM::GravarVendaItemReserva(int Venda, const QString& Empresa, const QString& Modelo, const QString& Serie,
                                 const QString& Bilhete)
{
    auto q = consulta(Connection, QStringLiteral("SELECT Id FROM RoDaz.MVDQA50 WHERE Codigo = :Codigo AND Modelo = :Modelo"
                                                 " AND Serie = :Serie AND Bilhete = :Bilhete"));
    param(*q, "Codigo").setAsString(Empresa);
    param(*q, "Modelo").setAsString(PadLeft(Modelo, 10));
    param(*q, "Serie").setAsString(PadLeft(Serie, 5));
    param(*q, "Bilhete").setAsString(numeroBilhete(Bilhete));
    GravarVendaItemReserva(Venda, inteiro(*q));
}

bool TDM::VerificaVendaItemTransferencia(const QString& pEmpresa, const QString& pModelo, const QString& pSerie,
                                         const QString& pBilhete)
{
    auto ecf = consulta(Connection, QStringLiteral("SELECT EXISTS(SELECT 1 FROM VendaItemECF"
                                                   " JOIN Venda ON Venda.Id = VendaItemECF.Venda_Id"
                                                   " JOIN RoDaz.MVDQA50 ON MVDQA50.Id = VendaItemECF.MVDQA50_Id"
                                                   " WHERE Venda.Confirmada = 0 AND MVDQA50.Codigo = :Codigo"
                                                   "   AND MVDQA50.Modelo = :Modelo AND MVDQA50.Serie = :Serie"
                                                   "   AND MVDQA50.Bilhete = :Bilhete)"));
    param(*ecf, "Codigo").setAsString(pEmpresa);
    param(*ecf, "Modelo").setAsString(PadLeft(pModelo, 10));
    param(*ecf, "Serie").setAsString(PadLeft(pSerie, 5));
    param(*ecf, "Bilhete").setAsString(StrZero(pBilhete.trimmed(), 10));
    if (inteiro(*ecf) != 0)
        return true;

    auto item = consulta(Connection, QStringLiteral("SELECT EXISTS(SELECT 1 FROM VendaItem"
                                                    " JOIN Venda ON Venda.Id = VendaItem.Venda_Id"
                                                    " JOIN ProdutoIndividual ON ProdutoIndividual.Id = VendaItem.ProdutoIndividual_Id")
                                         + SImpressoJoins
                                         + QStringLiteral(" WHERE Venda.Confirmada = 0 AND PessoaEmpresa.Codigo = :Empresa"
                                                          "   AND ModeloImpresso.Codigo = :Modelo AND SerieImpresso.Codigo = :Serie"
                                                          "   AND ProdutoIndividual.Numero = :Numero)"));
    param(*item, "Empresa").setAsString(pEmpresa);
    param(*item, "Modelo").setAsString(pModelo);
    param(*item, "Serie").setAsString(pSerie);
    param(*item, "Numero").setAsString(pBilhete);
    return inteiro(*item) != 0;
}

void TDM::ConfirmarVendaSitef(int Venda_Id)
{
    const auto confirmar = [&] {
        auto q = consulta(Connection, QStringLiteral("UPDATE Venda SET Confirmada = 1 WHERE Id = :Venda_Id"));
        param(*q, "Venda_Id").setAsInteger(Venda_Id);
        q->ExecSQL();
    };
    for (;;) {
        int forma = 0;
        // Cancel leaves the sale open: the sale screen offers it again through its open-sale
        // check, instead of the only other way out being cash that was never received.
        if (!TKyRadioDlg::ClassExecute(QStringLiteral("Forma de pagamento"), {QStringLiteral("Dinheiro"), QStringLiteral("Outras formas")},
                                       forma))
            throw EAbort();
        if (forma == 0) {
            confirmar();
            return;
        }
        if (forma == 1
            && MessageDlgDef(QStringLiteral("Deseja chamar o programa de recebimento agora?"), mtConfirmation, {mbYes, mbNo}, mbYes)
                == mrYes) {
            const QString sistema = GetParametro().AsString(QStringLiteral("SistemaConfPassagem")).trimmed();
            const qsizetype branco = sistema.indexOf(QLatin1Char(' '));
            const QString programa = branco < 0 ? sistema : sistema.left(branco);
            const QString fixos = branco < 0 ? QString() : sistema.mid(branco + 1);
            TKyWaitDlg espera;
            espera.Show(QStringLiteral("Aguardando o sistema de TEF."));
            try {
                ExecuteProcess(programa, fixos + QStringLiteral(" Confirmação;Confirmação;") + QString::number(Venda_Id), SW_SHOWNORMAL,
                               KyWaitForever, true);
            } catch (const Exception&) {
                // A program that could not start left no settlement: the check below says so.
            }
            espera.Close();
            if (ZMisc.Exists(QStringLiteral("VendaAcertoTEF"), QStringLiteral("Venda_Id = ") + QString::number(Venda_Id))) {
                confirmar();
                return;
            }
        }
        InfoMsg(SOperacaoNaoConcluida);
    }
}

// ---- Tickets

int TDM::PegarPassagemID(const QString& Empresa, const QString& Modelo, const QString& Serie, int Numero)
{
    auto q = consulta(Connection, SPassagemPorChave);
    param(*q, "Codigo").setAsString(Empresa);
    param(*q, "Modelo").setAsString(Modelo);
    param(*q, "Serie").setAsString(Serie);
    param(*q, "Bilhete").setAsString(QString::number(Numero));
    return inteiro(*q);
}

int TDM::ValidarAgenciaEmitentePassagem(const QString& sEmpresa, const QString& sModelo, const QString& sSerie,
                                        const QString& sBilhete)
{
    auto q = consulta(Connection, QStringLiteral("SELECT Seccionamento.Id FROM RoDaz.MVDQA50"
                                                 " JOIN Seccionamento ON Seccionamento.Codigo = MVDQA50.CodAgExt"
                                                 " WHERE MVDQA50.Codigo = :Codigo AND MVDQA50.Modelo = :Modelo"
                                                 "   AND MVDQA50.Serie = :Serie AND MVDQA50.Bilhete = :Bilhete"));
    param(*q, "Codigo").setAsString(sEmpresa);
    param(*q, "Modelo").setAsString(PadLeft(sModelo, 10));
    param(*q, "Serie").setAsString(PadLeft(sSerie, 5));
    param(*q, "Bilhete").setAsString(StrZero(sBilhete.trimmed(), 10));
    return inteiro(*q);
}

bool TDM::VerificarPassagemVinculada(TImpresso& Impresso, int Passagem_Id)
{
    auto q = consulta(Connection, QStringLiteral(
        "SELECT   PassagemVinculada.Id,   PassagemVinculada.Codigo,   PassagemVinculada.Modelo,   PassagemVinculada.Serie,"
        "   PassagemVinculada.Bilhete FROM PassagemVinculo"
        " JOIN RoDAZ.MVDQA50 AS PassagemVinculada ON PassagemVinculada.Id = PassagemVinculo.Passagem_Id_Vinculada"
        " JOIN RoDAZ.MVDQA50 AS PassagemPrincipal ON PassagemPrincipal.Id = PassagemVinculo.Passagem_Id_Principal"
        " WHERE PassagemPrincipal.Id = :PassagemPrincipal_Id   AND PassagemPrincipal.SitBilh = \"N\" LIMIT 1"));
    param(*q, "PassagemPrincipal_Id").setAsInteger(Passagem_Id);
    q->Open();
    if (q->IsEmpty())
        return false;
    Impresso.Id = q->FieldByName(QStringLiteral("Id")).AsInteger();
    Impresso.Empresa_Codigo = q->FieldByName(QStringLiteral("Codigo")).AsString();
    Impresso.Modelo_Codigo = q->FieldByName(QStringLiteral("Modelo")).AsString();
    Impresso.Serie_Codigo = q->FieldByName(QStringLiteral("Serie")).AsString();
    Impresso.Bilhete_NumeroStr = q->FieldByName(QStringLiteral("Bilhete")).AsString();
    Impresso.Bilhete_Numero = int(inteiroOuZero(Impresso.Bilhete_NumeroStr.trimmed()));
    return true;
}

int TDM::GerarNumBilheteReserva(const QString& Empresa)
{
    return GerarNumBilheteReserva(Connection, Empresa, sessaoStr("Funcionario_CodigoZVD"), sessaoInt("Usuario_Id"), {});
}

int TDM::GerarNumBilheteReserva(const QString& Empresa, const std::function<void(int Numero)>& Gravar)
{
    return GerarNumBilheteReserva(Connection, Empresa, sessaoStr("Funcionario_CodigoZVD"), sessaoInt("Usuario_Id"), Gravar);
}

int TDM::GerarNumBilheteReserva(SqlConnection& Conexao, const QString& Empresa, const QString& Operador, int Usuario_Id,
                                const std::function<void(int Numero)>& Gravar)
{
    const bool propria = !Conexao.InTransaction();
    if (propria)
        Conexao.StartTransaction();
    try {
        // The series' lock row, taken for the rest of the transaction: a second workstation
        // waits here until the first one's ticket is written and committed.
        auto bloqueio = consulta(Conexao, QStringLiteral("INSERT INTO BloqueioNumeracao (Nome) VALUES (:Nome)"
                                                         " ON DUPLICATE KEY UPDATE Nome = VALUES(Nome)"));
        param(*bloqueio, "Nome").setAsString(QStringLiteral("Reserva:") + Empresa);
        bloqueio->ExecSQL();

        auto maximo = consulta(Conexao, QStringLiteral("SELECT Consulta.* FROM (   SELECT MAX(Bilhete) + 1 AS Bilhete   FROM RoDaz.MVDQA50"
                                                       "   WHERE Codigo = :Codigo     AND Modelo = LPAD(\"RESERVA\", 10, \" \")"
                                                       "     AND Serie = LPAD(:Serie, 5, \" \")     AND Operador = :Operador ) AS Consulta"));
        param(*maximo, "Codigo").setAsString(Empresa);
        param(*maximo, "Serie").setAsString(QStringLiteral("99999"));
        param(*maximo, "Operador").setAsString(Operador);
        auto ocupado = consulta(Conexao, QStringLiteral("SELECT EXISTS(SELECT 1 FROM RoDaz.MVDQA50 WHERE Codigo = :Codigo"
                                                        "   AND Modelo = LPAD(\"RESERVA\", 10, \" \") AND Serie = LPAD(:Serie, 5, \" \")"
                                                        "   AND Bilhete = LPAD(:Bilhete, 10, \"0\"))"));
        param(*ocupado, "Codigo").setAsString(Empresa);
        param(*ocupado, "Serie").setAsString(QStringLiteral("99999"));

        for (int tentativa = 1;; ++tentativa) {
            maximo->Close();
            maximo->Open();
            std::int64_t numero = 0;
            if (maximo->IsEmpty() || maximo->FieldAt(0).IsNull())
                numero = StrToInt64(QString::number(Usuario_Id) + QStringLiteral("01"));
            else
                numero = std::int64_t(maximo->FieldAt(0).AsFloat());
            // Numbers of other operators of the company may lie ahead of this one's.
            for (;;) {
                ocupado->Close();
                param(*ocupado, "Bilhete").setAsString(QString::number(numero));
                if (inteiro(*ocupado) == 0)
                    break;
                ++numero;
            }
            if (!Gravar) {
                if (propria)
                    Conexao.Commit();
                return int(numero);
            }
            try {
                Gravar(int(numero));
                if (propria)
                    Conexao.Commit();
                return int(numero);
            } catch (const ESqlError& e) {
                if (e.ErrorCode() != ErroChaveDuplicada || tentativa >= TentativasNumeracao)
                    throw;
            }
        }
    } catch (...) {
        if (propria)
            Conexao.Rollback();
        throw;
    }
}

void TDM::AtualizarSemaforo(int Semaforo_Id)
{
    auto q = consulta(Connection, QStringLiteral("UPDATE RoDaz.MVDQA90 SET dGrav = CURRENT_DATE, cHoraGr =CURRENT_TIME,"
                                                 " Sistema = \"QBX\" WHERE Id = :Id"));
    param(*q, "Id").setAsInteger(Semaforo_Id);
    q->ExecSQL();
}

void TDM::VerificarPoltrona(const TVerificaPoltrona& Dados)
{
    MotoresVenda().VerificarPoltrona(Connection, Dados);
}

QString TDM::GerarNumRmd(TDateTime dVenda, const QString& cTipoBilh, const QString& cTipLin, const QString& cClass,
                         const QString& cTipoSI, const QString& cCodOAg, const QString& cCodAgExt)
{
    const QString tipoSI = cTipoSI.trimmed().isEmpty() ? QStringLiteral("00") : cTipoSI;
    QString data = QStringLiteral("00000");
    if (!dVenda.isZero()) {
        const TDateTime::Parts p = dVenda.decode();
        data = IntToStrZero(p.day, 2) + IntToStrZero(p.month, 2) + QString::number(p.year % 10);
    }
    if (cTipoBilh == QLatin1String("04"))
        return QStringLiteral("000000");
    QString chave;
    if (cTipoBilh == QLatin1String("02"))
        chave = cTipLin + QString::number(ultimoDigito(cClass)) + QString::number(ultimoDigito(tipoSI));
    else if (cClass == QLatin1String("03"))
        chave = cTipoBilh + cTipLin + QString::number(ultimoDigito(tipoSI));
    else
        chave = (cTipoBilh == QLatin1String("03") ? QStringLiteral("01") : cTipoBilh) + cTipLin
            + QString::number(ultimoDigito(cClass)) + QString::number(ultimoDigito(tipoSI));
    const std::int64_t soma = inteiroOuZero(chave) + inteiroOuZero(data) + inteiroOuZero(cCodOAg) + inteiroOuZero(cCodAgExt);
    return Int64ToStrZero(soma, 6).left(6);
}

void TDM::GerarNumRmd(DataSet& dsPassagem)
{
    const auto texto = [&](const char* nome) { return dsPassagem.FieldByName(QString::fromLatin1(nome)).AsString(); };
    if (!texto("ModRmd").trimmed().isEmpty() || !texto("SerieRmd").trimmed().isEmpty())
        return;
    const QString rmd = GerarNumRmd(dsPassagem.FieldByName(QStringLiteral("Venda")).AsDateTime(), texto("TipoBilh"), texto("TipLin"),
                                    texto("Class"), texto("TipoSI"), texto("CodOAg"), texto("CodAgExt"));
    dsPassagem.FieldByName(QStringLiteral("NumRmd")).setAsString(rmd);
}

// ---- Trip motives

int TDM::PegarMotivo_Codigo(const QString& MotivoViagem)
{
    auto q = consulta(Connection, QStringLiteral("SELECT Id, Codigo, Descricao FROM ViagemMotivoTipo WHERE Descricao = :Descricao "));
    param(*q, "Descricao").setAsString(MotivoViagem);
    q->Open();
    return q->IsEmpty() ? 1 : q->FieldByName(QStringLiteral("Id")).AsInteger();
}

QString TDM::PegarMotivo_Descricao(int MotivoViagem)
{
    auto q = consulta(Connection, QStringLiteral("SELECT Id, Codigo, Descricao FROM ViagemMotivoTipo WHERE Id = :Id"));
    param(*q, "Id").setAsInteger(MotivoViagem);
    q->Open();
    if (q->IsEmpty())
        RaiseError(SMotivoNaoEncontrado + QString::number(MotivoViagem));
    return q->FieldByName(QStringLiteral("Descricao")).AsString();
}

QString TDM::PegarMotivo_Descricao_Default()
{
    auto q = consulta(Connection, QStringLiteral("SELECT Id, Codigo, Descricao FROM ViagemMotivoTipo ORDER BY ID ASC LIMIT 1"));
    q->Open();
    return q->IsEmpty() ? QString() : q->FieldByName(QStringLiteral("Descricao")).AsString();
}

int TDM::PegarMotivo_Id_Default()
{
    auto q = consulta(Connection, QStringLiteral("SELECT Id, Codigo, Descricao FROM ViagemMotivoTipo ORDER BY ID ASC LIMIT 1"));
    return inteiro(*q);
}

int TDM::PegarMotivo_Defeult_Acompanhante()
{
    auto q = consulta(Connection, QStringLiteral("SELECT Id, Codigo, Descricao FROM ViagemMotivoTipo"
                                                 " WHERE Descricao LIKE \"%Acompanhante%\" ORDER BY ID DESC LIMIT 1"));
    return inteiro(*q);
}

TViagemMotivoTipo TDM::PegarMotivo_Lista()
{
    TViagemMotivoTipo motivo;
    auto q = consulta(Connection, QStringLiteral("SELECT Id, Codigo, Descricao FROM ViagemMotivoTipo ORDER BY ID ASC"));
    q->Open();
    TKyDataSetDlg dlg;
    dlg.setDataSet(q.get());
    dlg.setTitle(QStringLiteral("Motivo da viagem"));
    if (dlg.Execute() && !q->IsEmpty()) {
        motivo.Id = q->FieldByName(QStringLiteral("Id")).AsInteger();
        motivo.Codigo = q->FieldByName(QStringLiteral("Codigo")).AsString();
        motivo.Descricao = q->FieldByName(QStringLiteral("Descricao")).AsString();
    }
    return motivo;
}

// ---- Requisitioned tickets

namespace {

void gravarPassagemTemp(SqlConnection& conexao, DataSet& ds, const TContrato& Contrato, bool aberta)
{
    const auto campo = [&](const char* nome) -> Field& { return ds.FieldByName(QString::fromLatin1(nome)); };
    QString sql = QStringLiteral("INSERT INTO PassagemTemp SET   Contrato_Id = :Contrato_Id,"
                                 "   PassagemRequisitadaItinerario_Id = :PassagemRequisitadaItinerario_Id,   A50Codigo = :Codigo,");
    if (!aberta)
        sql += QStringLiteral("   A50cEmpresa = :Empresa,");
    sql += QStringLiteral("   A50cModelo = :Modelo,   A50cSerie = :Serie,   A50cBilhete = :Bilhete,   A50cCodOrig = :Origem,"
                          "   A50cCodDes = :Destino,   A50cCodEmb = :Embarque,   A50cCodDesemb = :Desembarque,   A50cCodLin = :CodLin,"
                          "   A50cCodAgExt = :CodAgExt,   A50nTarifa = :Tarifa,   Seguro = :Seguro,   Adicionais = :Adicionais,"
                          "   TaxaEmbarque = :TaxaEmbarque,   ValorDesconto = :Desc,   ValorAcrescimo = :Acres,   DataVenda = :DataVenda,"
                          "   Situacao = \"Normal\" ");
    auto q = consulta(conexao, sql);
    Param& contrato = param(*q, "Contrato_Id");
    contrato.setAsInteger(Contrato.Id);
    if (Contrato.Id <= 0)
        contrato.Clear();
    Param& itinerario = param(*q, "PassagemRequisitadaItinerario_Id");
    itinerario.setAsInteger(Contrato.Itinerario_Id);
    if (Contrato.Itinerario_Id <= 0)
        itinerario.Clear();
    param(*q, "Codigo").setAsString(campo("Codigo").AsString());
    if (!aberta)
        param(*q, "Empresa").setAsString(campo("Empresa").AsString());
    param(*q, "Modelo").setAsString(campo("Modelo").AsString());
    param(*q, "Serie").setAsString(campo("Serie").AsString());
    param(*q, "Bilhete").setAsString(campo("Bilhete").AsString());
    param(*q, "Origem").setAsString(campo(aberta ? "Origem_Codigo" : "CodOrig").AsString());
    param(*q, "Destino").setAsString(campo(aberta ? "Destino_Codigo" : "CodDes").AsString());
    param(*q, "Embarque").setAsString(campo(aberta ? "Embarque_Codigo" : "CodEmb").AsString());
    param(*q, "Desembarque").setAsString(campo(aberta ? "Desembarque_Codigo" : "Desemb").AsString());
    param(*q, "CodLin").setAsString(campo(aberta ? "Linha_Codigo" : "CodLin").AsString());
    param(*q, "CodAgExt").setAsString(campo("CodAgExt").AsString());
    param(*q, "Tarifa").setAsCurrency(campo(aberta ? "TarifaTela" : "Tarifa").AsCurrency());
    param(*q, "Seguro").setAsCurrency(campo("Seguro").AsCurrency());
    param(*q, "Adicionais").setAsCurrency(aberta ? campo("Adicional").AsCurrency()
                                                 : campo("Pedagio").AsCurrency() + campo("Balsa").AsCurrency());
    param(*q, "TaxaEmbarque").setAsCurrency(campo(aberta ? "TaxaEmbarque" : "TaxaEmb").AsCurrency());
    param(*q, "Desc").setAsCurrency(Currency());
    param(*q, "Acres").setAsCurrency(Currency());
    param(*q, "DataVenda").setAsDate(campo("Venda").AsDateTime());
    q->ExecSQL();
}

} // namespace

void TDM::GravarPassagemTemp(DataSet& dsPassagem, const TContrato& Contrato)
{
    gravarPassagemTemp(Connection, dsPassagem, Contrato, false);
}

void TDM::GravarPassagemTempAberta(DataSet& dsPassagem, const TContrato& Contrato)
{
    gravarPassagemTemp(Connection, dsPassagem, Contrato, true);
}

// ---- Fares and discounts

TTarifaDesconto TDM::BuscarTarifaDesconto(const TItinerarioTarifaDesconto& pItinerario,
                                          const TItinerarioTarifaDesconto& pItinerarioConexao, const QString& pLinha_Codigo,
                                          const QString& pCategoriaZVD, const QString& pSentido,
                                          const QString& TipoAproveitamento, int pPoltrona, TDateTime pDataOperacao,
                                          TDateTime pDataViagem, TDateTime pDataSaida, bool eExclusivoConexao,
                                          bool eIdosoParcial, int pViagemConexao_Id)
{
    Q_UNUSED(pViagemConexao_Id);
    TMotoresVenda& motores = MotoresVenda();
    TDateTime dataOperacao = pDataOperacao;
    if (!pDataViagem.isZero() && VendaPorDataViagemVigencia(pDataViagem))
        dataOperacao = pDataViagem.datePart();

    TConsultaTarifa tarifa;
    tarifa.Connection = &Connection;
    tarifa.Linha = pLinha_Codigo;
    tarifa.Origem = pItinerario.Origem_Codigo;
    tarifa.Destino = pItinerario.Destino_Codigo;
    tarifa.Embarque = pItinerario.Embarque_Codigo;
    tarifa.Desembarque = pItinerario.Desembarque_Codigo;
    tarifa.Categoria = pCategoriaZVD;
    tarifa.DataOperacao = dataOperacao;
    tarifa.BuscarLinhaEstadual = true;
    tarifa.BuscarAdicionalLista = true;
    const TResultadoTarifa t = motores.BuscarTarifa(tarifa);
    if (!t.Encontrada)
        RaiseError(t.MsgErro);

    TTarifaDesconto r;
    r.Tarifa = r.TarifaReal = r.TarifaSemCalculo = t.Tarifa;
    r.TarifaReferencial = t.TarifaReferencial;
    r.Adicional = t.Adicional;
    r.Seguro = t.Seguro;
    r.TaxaEmbarque = t.TaxaEmbarque;
    r.DescontoRecurso = t.DescontoRecurso;
    r.TipoRecurso = t.RecursoTipo;
    if (t.Adicional > Currency()) {
        // The record holds 11 add-ons; a longer list keeps its first 11.
        const std::size_t n = std::min(t.AdicionalLista.size(), r.AdicionalListaId.size());
        for (std::size_t i = 0; i < n; ++i) {
            r.AdicionalListaId[i] = t.AdicionalLista[i].Id;
            r.AdicionalListaValor[i] = t.AdicionalLista[i].Valor.toDouble();
        }
    }

    const TItinerarioTarifaDesconto& trecho = eExclusivoConexao ? pItinerarioConexao : pItinerario;
    TConsultaDesconto desconto;
    desconto.Connection = &Connection;
    desconto.Efetivo = true;
    desconto.DataVenda = dataOperacao;
    desconto.DataViagem = pDataViagem.datePart();
    desconto.DataSaida = pDataSaida.datePart();
    desconto.HoraSaida = pDataSaida.timePart();
    desconto.Linha_Codigo = pLinha_Codigo;
    desconto.Horario_Sentido = pSentido;
    desconto.Origem_Codigo = trecho.Origem_Codigo;
    desconto.Destino_Codigo = trecho.Destino_Codigo;
    desconto.Embarque_Codigo = trecho.Embarque_Codigo;
    desconto.Desembarque_Codigo = trecho.Desembarque_Codigo;
    desconto.Poltrona = pPoltrona;
    desconto.Agencia_Codigo = sessaoStr("Seccionamento_Codigo");
    desconto.Funcionario_Id = sessaoInt("Funcionario_Id");
    desconto.Tarifa = Currency();
    desconto.TipoVeiculo_Id = TipoVeiculo_Id(pCategoriaZVD);
    desconto.ExclusivoConexao = eExclusivoConexao;
    desconto.TipoAproveitamento = TipoAproveitamento;
    const TResultadoDesconto d = motores.BuscarDesconto(desconto);

    if (d.Encontrado && !eIdosoParcial && d.Efetivo.ValorTarifa == Currency()) {
        r.TipoDesconto = QStringLiteral("Efetivo");
        r.TipoTarifa = d.Efetivo.TipoTarifa;
        r.MsgDesconto = d.Efetivo.MsgPassagem;
        r.DescontoEfetivo = percentualCentavos(t.Tarifa, d.Efetivo.Percentagem);
        if (TextEquals(d.Efetivo.TipoTarifa, QStringLiteral("Líquida"))) {
            r.Tarifa = t.Tarifa - r.DescontoEfetivo;
            r.TarifaReal = r.Tarifa;
            r.DescontoEfetivo = Currency();
        } else {
            r.TarifaReal = r.Tarifa;
        }
    }
    if (!d.Efetivo.TipoTarifa.isEmpty())
        r.TipoTarifa = d.Efetivo.TipoTarifa;
    if (eIdosoParcial) {
        r.TarifaReferencial = t.TarifaReferencial / 2;
        r.TarifaReal = t.TarifaReferencial;
    }
    return r;
}

void TDM::CalcularDesconto(TDesctoProgressivo& Desconto)
{
    auto chamada = consulta(Connection, QStringLiteral("CALL Proc_ConsTarifaDesconto(   :Tarifa_Real,   :Tarifa_DesctoRecurso,"
                                                       "   :Descto_TipoTarifa,   :Descto_Percentagem,   :Descto_ValorTarifa,"
                                                       "   :Descto_ValorLiquido,   :Descto_ValorCheio)"));
    param(*chamada, "Tarifa_Real").setAsCurrency(Desconto.Tarifa);
    param(*chamada, "Tarifa_DesctoRecurso").setAsCurrency(Desconto.DescRecurso);
    param(*chamada, "Descto_TipoTarifa").setAsString(Desconto.DesctoEfetivo.TipoTarifa);
    param(*chamada, "Descto_Percentagem").setAsCurrency(Desconto.DesctoEfetivo.Percentagem);
    param(*chamada, "Descto_ValorTarifa").setAsCurrency(Desconto.DesctoEfetivo.ValorTarifa);
    param(*chamada, "Descto_ValorLiquido").setAsCurrency(Desconto.DesctoEfetivo.ValorLiquido);
    param(*chamada, "Descto_ValorCheio").setAsCurrency(Desconto.DesctoEfetivo.ValorCheio);
    chamada->ExecSQL();
    auto q = consulta(Connection, QStringLiteral("SELECT   Tarifa,   TarifaLiquida,   DesctoEfetivoRecibo FROM Proc_ConsTarifaDesconto"));
    q->Open();
    if (q->IsEmpty())
        return;
    Desconto.Tarifa = q->FieldByName(QStringLiteral("Tarifa")).AsCurrency();
    Desconto.DescEfetivo = q->FieldByName(QStringLiteral("DesctoEfetivoRecibo")).AsCurrency();
}

Currency TDM::CalcularDescontoProgressivo(Currency Value1, Currency Value2)
{
    // What is left of 100 after each discount in turn, kept to four decimals (ties to even).
    std::int64_t resto = Currency(100).raw();
    for (const Currency v : {Value1, Value2})
        resto -= divPar(__int128(resto) * v.raw(), __int128(Currency::Scale) * 100);
    const std::int64_t desconto = Currency(100).raw() - resto;
    constexpr std::int64_t centesimo = Currency::Scale / 100;
    return Currency::fromRaw(desconto / centesimo * centesimo);
}

Currency TDM::DescontoCalculaMulta(Currency Total)
{
    auto q = consulta(Connection, QStringLiteral("SELECT Func_DevolucaoCalculaMulta(:Total) AS Multa"));
    param(*q, "Total").setAsCurrency(Total);
    q->Open();
    return q->IsEmpty() || q->FieldAt(0).IsNull() ? Currency() : q->FieldAt(0).AsCurrency();
}

bool TDM::ePrecificacao(TDateTime pVendaData, TDateTime pViagemData, const QString& pCodOrigem, const QString& pCodDestino,
                        const QString& pCodEmbarque, const QString& pCodDesembarque, const QString& pCodAgencia,
                        const QString& pLinha, int pHorario_Id, int pViagem_Id, int pCategoria_Id)
{
    auto q = consulta(Connection, QStringLiteral(
        "SELECT Func_ConsPrecificacaoAtiva(:VendaData, :ViagemData, :Origem_Id, :Destino_Id, :Embarque_Id, :Desembarque_Id,"
        " :Agencia_Id, (select linha.id from linha where linha.codigo = :linha_codigo limit 1), :Horario_Id, :Viagem_Id,"
        " :Categoria_Id, \"agências próprias\") AS ExistePrecificacao"));
    param(*q, "VendaData").setAsDate(pVendaData);
    param(*q, "ViagemData").setAsDate(pViagemData);
    param(*q, "Origem_Id").setAsInteger(Seccionamento_Id(pCodOrigem));
    param(*q, "Destino_Id").setAsInteger(Seccionamento_Id(pCodDestino));
    param(*q, "Embarque_Id").setAsInteger(Seccionamento_Id(pCodEmbarque));
    param(*q, "Desembarque_Id").setAsInteger(Seccionamento_Id(pCodDesembarque));
    param(*q, "Agencia_Id").setAsInteger(Seccionamento_Id(pCodAgencia));
    param(*q, "linha_codigo").setAsString(pLinha);
    param(*q, "Horario_Id").setAsInteger(pHorario_Id);
    param(*q, "Viagem_Id").setAsInteger(pViagem_Id);
    param(*q, "Categoria_Id").setAsInteger(pCategoria_Id);
    return inteiro(*q) != 0;
}

namespace {

const QString SPoltronaEspecialFiltro = QStringLiteral(
    " LEFT JOIN VendaBilhete ON VendaBilhete.Id = ViagemPoltronaEspecial.VendaBilhete_Id"
    " LEFT JOIN TipoBilhete ON TipoBilhete.Id = VendaBilhete.TipoBilhete_Id"
    " WHERE ViagemPoltronaEspecial.Viagem_Id = :Viagem_Id   AND ViagemPoltronaEspecial.Tipo = \"Ação promocional\""
    "   AND TipoBilhete.Codigo = :TipoBilhete_Codigo"
    "   AND IF(ViagemPoltronaEspecial.Tipo = \"Ação promocional\","
    " Func_VendaBilheteFrequencia(VendaBilhete.Id, :Viagem_Data, :Agencia_Codigo), 1)");

void parametrosPoltronaEspecial(TKyZReadOnlyQuery& q, int Viagem_Id, const QString& Agencia_Codigo,
                                const QString& TipoBilhete_Codigo, TDateTime Viagem_Data)
{
    param(q, "Viagem_Id").setAsInteger(Viagem_Id);
    param(q, "TipoBilhete_Codigo").setAsString(TipoBilhete_Codigo);
    param(q, "Viagem_Data").setAsDate(Viagem_Data);
    param(q, "Agencia_Codigo").setAsString(Agencia_Codigo);
}

} // namespace

int TDM::QtdPoltronaEspecial_AcaoPromocional(int Viagem_Id, const QString& Agencia_Codigo, const QString& TipoBilhete_Codigo,
                                             TDateTime Viagem_Data)
{
    auto q = consulta(Connection, QStringLiteral("SELECT   ViagemPoltronaEspecial.Quantidade FROM ViagemPoltronaEspecial")
                                      + SPoltronaEspecialFiltro);
    parametrosPoltronaEspecial(*q, Viagem_Id, Agencia_Codigo, TipoBilhete_Codigo, Viagem_Data);
    return inteiro(*q);
}

QString TDM::ListaPoltronaEspecial_AcaoPromocional(int Viagem_Id, const QString& Agencia_Codigo,
                                                   const QString& TipoBilhete_Codigo, TDateTime Viagem_Data,
                                                   bool RetornarStringList)
{
    auto q = consulta(Connection, QStringLiteral("SELECT   ViagemPoltronaEspecialNumero.Poltrona FROM ViagemPoltronaEspecial"
                                                 " JOIN ViagemPoltronaEspecialNumero"
                                                 " ON ViagemPoltronaEspecialNumero.ViagemPoltronaEspecial_Id = ViagemPoltronaEspecial.Id")
                                      + SPoltronaEspecialFiltro + QStringLiteral(" ORDER BY ViagemPoltronaEspecialNumero.Poltrona"));
    parametrosPoltronaEspecial(*q, Viagem_Id, Agencia_Codigo, TipoBilhete_Codigo, Viagem_Data);
    q->Open();
    QStringList poltronas;
    for (q->First(); !q->Eof(); q->Next())
        poltronas << IntToStrZero(q->FieldAt(0).AsInteger(), 2);
    if (!RetornarStringList)
        return poltronas.join(QStringLiteral(", "));
    // One number per line, each line ended as a string list's text ends it.
    QString linhas;
    for (const QString& p : poltronas)
        linhas += p + QStringLiteral("\r\n");
    return linhas;
}
