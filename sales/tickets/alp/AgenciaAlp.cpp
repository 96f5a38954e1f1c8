// The agency voucher screen's rules over its master dataset.

#include "AgenciaAlp.h"

#include "AlpModelo.h"
#include "DataModule.h"
#include "DataSet.h"
#include "Exception.h"
#include "Formats.h"
#include "KyDBUtils.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "ResourceStrings.h"
#include "uEvento.h"
#include "uParametro.h"

#include <initializer_list>

// Named, not anonymous: the library is compiled in batches of files.
namespace agencia_alp {

void escrever(DataSet& ds, const char* campo, const Variant& valor)
{
    ForceFieldValueByName(ds, QLatin1String(campo), valor);
}

void limpar(DataSet& ds, std::initializer_list<const char*> campos)
{
    for (const char* c : campos)
        escrever(ds, c, Variant::null());
}

QString texto(const DataSet& ds, const char* campo)
{
    return ds.FieldByName(QLatin1String(campo)).AsString();
}

void limparEmitente(DataSet& m)
{
    limpar(m, {"AgenciaEmitente_Id", "AgenciaEmitente_Codigo", "AgenciaEmitente_Nome"});
}

void limparDestino(DataSet& m)
{
    limpar(m, {"AgenciaDestino_Id", "AgenciaDestino_Codigo", "AgenciaDestino_Nome"});
}

// The agency contract of the code, at the agency's own local moment.
void verificarContrato(const QString& codigo)
{
    DM->VerificarSeccionamentoContrato(codigo, DM->Seccionamento_DataHora(codigo));
}

// Runs a look-up of the agency's three fields; any refusal leaves them empty and goes on.
template <typename F> void comLimpeza(DataSet& m, void (*limparCampos)(DataSet&), F&& passo)
{
    try {
        passo();
    } catch (...) {
        limparCampos(m);
        throw;
    }
}

Currency dinheiroDoTexto(const QString& t)
{
    const QString s = t.trimmed();
    if (s.isEmpty())
        return Currency();
    return StrToCurr(s);
}

} // namespace agencia_alp

namespace agenciaAlp {

using namespace agencia_alp;

// ---- Opening and creating

std::optional<int> IdAlp(const QString& Texto)
{
    const QString t = Texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const int id = t.toInt(&ok);
    if (!ok || id < 0)
        RaiseErrorFmt(SIdInvalido, {Texto});
    return id;
}

void VerificarNovaRemessa()
{
    if (!DM->ActionList.Permitido("actPermitirEmissaoRemessaDinheiro"))
        RaiseError(SSemPermissaoRemessa);
}

void VerificarLocalizar(TDateTime DataValidade)
{
    if (DM->ActionList.Permitido("actPermitirLocalizarALPVencida"))
        return;
    // A voucher valid today is expired once the day has begun: its validity is a date only.
    if (DM->Seccionamento_DataHora() > DataValidade)
        RaiseError(SLocalizarVencida);
}

// ---- The computerised flag, agencies and agent

QString SimNao(const Field& Campo)
{
    if (Campo.IsNull())
        return QString();
    return Campo.AsInteger() == 1 ? SSim : SNao;
}

void InformatizadaSetText(Field& Sender, const QString& Texto)
{
    GetEvento().BooleanSetText(Sender, Texto);
    DataSet& m = *Sender.dataSet();
    if (Sender.IsNull())
        return;
    if (Sender.AsInteger() == 0) {
        limparEmitente(m);
        return;
    }
    const TKySession& s = GetSession();
    escrever(m, "AgenciaEmitente_Id", s.GetAsInteger("Seccionamento_Id"));
    escrever(m, "AgenciaEmitente_Codigo", s.GetAsString("Seccionamento_Codigo"));
    escrever(m, "AgenciaEmitente_Nome", s.GetAsString("Seccionamento_Nome"));
    escrever(m, "AgenteEmitente_Id", s.GetAsInteger("Funcionario_Id"));
    escrever(m, "AgenteEmitente_Codigo", s.GetAsString("Funcionario_Codigo"));
    escrever(m, "AgenteEmitente_Nome", s.GetAsString("Funcionario_NomeUsual"));
}

void AgenciaEmitenteSetText(DataSet& Mestre, const QString& Texto)
{
    comLimpeza(Mestre, limparEmitente, [&] {
        GetEvento().SeccionamentoSetText(Mestre, QStringLiteral("AgenciaEmitente_Id"),
                                         QStringLiteral("AgenciaEmitente_Codigo"),
                                         QStringLiteral("AgenciaEmitente_Nome"), Texto, DM->RestringirSetor());
        const QString codigo = texto(Mestre, "AgenciaEmitente_Codigo");
        if (!codigo.isEmpty())
            verificarContrato(codigo);
    });
}

void AgenciaEmitenteEscolhida(DataSet& Mestre, const TSeccionamento& Agencia)
{
    verificarContrato(Agencia.Codigo);
    escrever(Mestre, "AgenciaEmitente_Id", Agencia.Id);
    escrever(Mestre, "AgenciaEmitente_Codigo", Agencia.Codigo);
    escrever(Mestre, "AgenciaEmitente_Nome", Agencia.Nome);
}

void AgenteEmitenteSetText(DataSet& Mestre, const QString& Texto)
{
    comLimpeza(
        Mestre,
        [](DataSet& m) {
            limpar(m, {"AgenteEmitente_Id", "AgenteEmitente_Codigo", "AgenteEmitente_Nome"});
        },
        [&] {
            GetEvento().FuncionarioSetText(Mestre, QStringLiteral("AgenteEmitente_Id"),
                                           QStringLiteral("AgenteEmitente_Codigo"), QString(),
                                           QStringLiteral("AgenteEmitente_Nome"), Texto, QString());
        });
}

void AgenteEmitenteEscolhido(DataSet& Mestre, const TFuncionario& Agente)
{
    escrever(Mestre, "AgenteEmitente_Id", Agente.Id);
    escrever(Mestre, "AgenteEmitente_Codigo", Agente.Codigo);
    escrever(Mestre, "AgenteEmitente_Nome", Agente.NomeUsual);
}

void VerificarDestinoCartao(const QString& Codigo)
{
    const int id = KyScalar(DM->Connection, QStringLiteral("SELECT MAX(Id) FROM Seccionamento WHERE Codigo = :Codigo"),
                            {{"Codigo", Codigo}})
                       .toInt();
    if (id > 0 && DM->VerificarAgenciaKyCard(id))
        RaiseError(SDestinoCartao);
}

void AgenciaDestinoSetText(DataSet& Mestre, const QString& Texto)
{
    comLimpeza(Mestre, limparDestino, [&] {
        GetEvento().SeccionamentoSetText(Mestre, QStringLiteral("AgenciaDestino_Id"),
                                         QStringLiteral("AgenciaDestino_Codigo"), QStringLiteral("AgenciaDestino_Nome"),
                                         Texto, QString(), SSeccionamentoNaoCadastrado, false);
        const QString codigo = texto(Mestre, "AgenciaDestino_Codigo");
        if (codigo.isEmpty())
            return;
        verificarContrato(codigo);
        VerificarDestinoCartao(codigo);
    });
}

void AgenciaDestinoEscolhida(DataSet& Mestre, const TSeccionamento& Agencia)
{
    verificarContrato(Agencia.Codigo);
    VerificarDestinoCartao(Agencia.Codigo);
    escrever(Mestre, "AgenciaDestino_Id", Agencia.Id);
    escrever(Mestre, "AgenciaDestino_Codigo", Agencia.Codigo);
    escrever(Mestre, "AgenciaDestino_Nome", Agencia.Nome);
}

// ---- Cash and discount

Currency DinheiroDoTexto(const QString& Texto)
{
    const Currency valor = dinheiroDoTexto(Texto);
    if (valor < Currency())
        RaiseErrorFmt(resText(ResText::FieldRangeError), {QStringLiteral("Dinheiro")});
    if (!DM->ActionList.Permitido("actLiberarEntradaDinheiroMaior")) {
        const Currency maximo = GetParametro().AsCurrency(QStringLiteral("ALPMaximoEntradaEmDinheiro"));
        if (valor > maximo)
            RaiseErrorFmt(SSemPermissao, {SDinheiroMaior + FormatCurr(QStringLiteral("#,##0.00"), maximo)});
    }
    return valor;
}

Currency PercentualDesconto(Currency Valor, Currency TotalPassagens)
{
    if (TotalPassagens == Currency())
        return Currency();
    return (Valor * 100) / TotalPassagens;
}

void VerificarLimiteDesconto(Currency Percentual)
{
    if (DM->ActionList.Permitido("actPermitirLimiteDescontoALP"))
        return;
    if (Percentual > GetParametro().AsCurrency(QStringLiteral("LimiteDescontoALP")))
        RaiseError(SDescontoLimite);
}

Currency DescontoDoTexto(const QString& Texto, Currency TotalPassagens)
{
    const Currency valor = dinheiroDoTexto(Texto);
    if (valor < Currency() || valor > TotalPassagens)
        RaiseError(SDescontoInvalido);
    VerificarLimiteDesconto(PercentualDesconto(valor, TotalPassagens));
    return valor;
}

Currency PercentualEmCentavos(Currency Valor, Currency Percentual)
{
    // Value and percentage in units of 1e-4 each: the product in 1e-8, to cents and / 100 at once.
    const __int128 produto = __int128(Valor.raw()) * Percentual.raw();
    constexpr __int128 unidade = __int128(Currency::Scale) * 100 * 100;
    const __int128 meio = unidade / 2;
    const __int128 centavos = produto >= 0 ? (produto + meio) / unidade : -((-produto + meio) / unidade);
    return Currency::fromRaw(std::int64_t(centavos) * (Currency::Scale / 100));
}

Currency DescontoDoPercentual(Currency Percentual, Currency TotalPassagens)
{
    // Without tickets there is nothing to discount: only 0 % stands.
    if (Percentual < Currency() || Percentual > Currency(100)
        || (TotalPassagens <= Currency() && Percentual != Currency()))
        RaiseError(SDescontoInvalido);
    VerificarLimiteDesconto(Percentual);
    return PercentualEmCentavos(TotalPassagens, Percentual);
}

// ---- Before the voucher is posted

void VerificarGravacao(DataSet& Mestre)
{
    Field& data = Mestre.FieldByName(QStringLiteral("DataOperacao"));
    if (!data.IsNull() && data.AsDateTime().datePart() > TDateTime::now().datePart())
        RaiseFieldError(&data, SDataOperacaoMaior);
    if (texto(Mestre, "Tipo").compare(alpModelo::TipoInternet, Qt::CaseInsensitive) == 0)
        return;
    const QString emitente = texto(Mestre, "AgenciaEmitente_Codigo");
    if (!emitente.isEmpty() && emitente == texto(Mestre, "AgenciaDestino_Codigo"))
        RaiseFieldError(&Mestre.FieldByName(QStringLiteral("AgenciaDestino_Codigo")), SAgenciasIguais);
}

// ---- Issued tickets

int LinhaDaPassagemEmitida(SqlConnection& Conexao, int Alp_Id, int MVDQA50_Id, int AlpPassagem_Id,
                           TVinculoEmitida Vinculo)
{
    const bool televenda = Vinculo == TVinculoEmitida::PrimeiraLinhaTelevenda;
    const QString pendente = televenda
                                 ? QStringLiteral("Alp.Tipo = 'Televenda' AND ") + alpModelo::SqlQuantidadePendente()
                                       + QStringLiteral(" > 0")
                                 : alpModelo::SqlLinhaPendente(QStringLiteral("Alp"), QStringLiteral("AlpPassagem"));
    const int linha = KyScalar(Conexao,
                               (televenda ? QStringLiteral("SELECT MIN(AlpPassagem.Id)")
                                          : QStringLiteral("SELECT MAX(AlpPassagem.Id)"))
                                   + QStringLiteral(R"(
          FROM AlpPassagem
          JOIN Alp ON Alp.Id = AlpPassagem.ALP_Id
          JOIN RoDaz.MVDQA50 AS Bilhete ON Bilhete.Id = :MVDQA50_Id
          JOIN Seccionamento AS Origem ON Origem.Id = AlpPassagem.Seccionamento_Id_Origem
          JOIN Seccionamento AS Destino ON Destino.Id = AlpPassagem.Seccionamento_Id_Destino
          JOIN AlpPassagemRecurso AS Recurso ON Recurso.AlpPassagem_Id = AlpPassagem.Id
          JOIN Seccionamento AS Embarque ON Embarque.Id = Recurso.Seccionamento_Id_Embarque
          JOIN Seccionamento AS Desembarque ON Desembarque.Id = Recurso.Seccionamento_Id_Desembarque
         WHERE AlpPassagem.ALP_Id = :Alp_Id
           AND Origem.Codigo = Bilhete.CodOrig
           AND Destino.Codigo = Bilhete.CodDes
           AND Embarque.Codigo = Bilhete.CodEmb
           AND Desembarque.Codigo = Bilhete.Desemb
           AND )") + pendente,
                               {{"MVDQA50_Id", MVDQA50_Id}, {"Alp_Id", Alp_Id}})
                          .toInt();
    if (linha > 0)
        return linha;
    if (televenda
        && KyScalar(Conexao,
                    QStringLiteral("SELECT ") + alpModelo::SqlQuantidadePendente()
                        + QStringLiteral(" FROM AlpPassagem WHERE AlpPassagem.Id = :Id"),
                    {{"Id", AlpPassagem_Id}})
                   .toInt()
               <= 0)
        RaiseError(STodasEmitidas);
    return AlpPassagem_Id;
}

} // namespace agenciaAlp
