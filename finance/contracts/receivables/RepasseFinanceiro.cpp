#include "RepasseFinanceiro.h"

#include "DataModule.h"
#include "Exception.h"
#include "Formats.h"
#include "KyQuery.h"
#include "KyStrUtils.h"

#include <QScopeGuard>
#include <QStringList>

#include <algorithm>
#include <numeric>

namespace {

// The routine's parameters in their order, each with the column of the receivables list it takes,
// how it is written into the log's statement and the finance system's form of it.
// A postcode (Cep) goes as its 8 digits: the postal base keeps it as a number, which drops a leading zero.
enum class TForma { Texto, Maiusculas, Digitos, Cep, Data, Valor, SemAspas, Operacao };
struct TParametroRepasse {
    const char* Nome;
    const char* Coluna;
    TForma Forma;
};

const TParametroRepasse Parametros[] = {
    {"p_cnpjcpf", "Cliente_NumDocto", TForma::Digitos},
    {"p_nomecliente", "Cliente_RazaoSocial", TForma::Maiusculas},
    {"p_telefone", "Cliente_Telefone", TForma::Digitos},
    {"p_endereco", "Cliente_Logradouro", TForma::Maiusculas},
    {"p_numero", "Cliente_Numero", TForma::Maiusculas},
    {"p_bairro", "Cliente_Bairro", TForma::Maiusculas},
    {"p_cidade", "Cliente_Localidade", TForma::Texto},
    {"p_nomecidade", "Cliente_LocalidadeNome", TForma::Maiusculas},
    {"p_uf", "Cliente_UF", TForma::Maiusculas},
    {"p_nomeuf", "Cliente_UFNome", TForma::Maiusculas},
    {"p_cep", "Cliente_CEP", TForma::Cep},
    {"p_nossonumero", "NossoNumero", TForma::SemAspas},
    {"p_seunumero", "Numero", TForma::Texto},
    {"p_emissao", "DataLancamento", TForma::Data},
    {"p_vencimento", "DataVencimento", TForma::Data},
    {"p_valor", "TotalTitulo", TForma::Valor},
    {"p_jurosmora", "JurosMora", TForma::Valor},
    {"p_prazoprotesto", "PrazoProtesto", TForma::Texto},
    {"p_imovel", "Responsavel_Codigo", TForma::Texto},
    {"p_empresa", "Empresa_Codigo", TForma::Texto},
    {"p_operacao", nullptr, TForma::Operacao},
    {"p_tipodoc", "CodigoQUARVO", TForma::Texto},
};

constexpr std::size_t NParametros = std::size(Parametros);

// The routine's values of the title under the cursor, in the parameters' order; Campos holds
// each parameter's field of the list (none for the operation).
void valoresChamada(const std::vector<const Field*>& Campos, QChar Operacao, std::vector<Variant>& Valores)
{
    for (std::size_t i = 0; i < NParametros; ++i) {
        const Field* f = Campos[i];
        switch (Parametros[i].Forma) {
        case TForma::Texto:
        case TForma::SemAspas: Valores[i] = Variant(f->AsString()); break;
        case TForma::Maiusculas: Valores[i] = Variant(f->AsString().toUpper()); break;
        case TForma::Digitos: Valores[i] = Variant(OnlyDigits(f->AsString())); break;
        case TForma::Cep: {
            const QString digitos = OnlyDigits(f->AsString());
            Valores[i] = Variant(digitos.isEmpty() ? digitos : StrZero(digitos, 8));
            break;
        }
        case TForma::Data: Valores[i] = f->IsNull() ? Variant::null() : Variant(f->AsDateTime().datePart()); break;
        case TForma::Valor: Valores[i] = Variant(f->AsCurrency()); break;
        case TForma::Operacao: Valores[i] = Variant(QString(Operacao)); break;
        }
    }
}

// The statement with those values in place, for the log (written only for a failure).
QString textoLog(const std::vector<Variant>& Valores)
{
    QStringList textos;
    for (std::size_t i = 0; i < NParametros; ++i) {
        const Variant& v = Valores[i];
        QString texto;
        switch (Parametros[i].Forma) {
        case TForma::Data:
            texto = v.isNullOrUnassigned() ? QString() : FormatDateTime(QStringLiteral("yyyy-mm-dd"), v.toDateTime());
            break;
        case TForma::Valor: texto = FormatCurr(QStringLiteral("#,##0.00"), v.toCurrency()); break;
        default: texto = v.toString(); break;
        }
        textos << (Parametros[i].Forma == TForma::SemAspas ? texto : QLatin1Char('"') + texto + QLatin1Char('"'));
    }
    return QStringLiteral("CALL %1(%2);").arg(SRotinaRepasse, textos.join(QStringLiteral(", ")));
}

QString textoChamada()
{
    QStringList marcadores;
    for (const TParametroRepasse& p : Parametros)
        marcadores << QLatin1Char(':') + QLatin1String(p.Nome);
    return QStringLiteral("CALL %1(%2);").arg(SRotinaRepasse, marcadores.join(QStringLiteral(", ")));
}

} // namespace

std::vector<TFalhaRepasse> RepassarTitulos(TDM& Dm, const QList<int>& Titulos, QChar Operacao)
{
    std::vector<TFalhaRepasse> falhas;
    if (Titulos.isEmpty())
        return falhas;
    SqlBinds binds;
    const auto titulos = KyOpenQuery(Dm.Connection, Dm.ListaContasReceber(Titulos, binds), binds);
    if (titulos->IsEmpty())
        return falhas;

    std::vector<const Field*> campos;
    for (const TParametroRepasse& p : Parametros)
        campos.push_back(p.Coluna ? &titulos->FieldByName(QLatin1String(p.Coluna)) : nullptr);
    const Field& id = titulos->FieldByName(QStringLiteral("ContaReceber_Id"));
    const Field& numero = titulos->FieldByName(QStringLiteral("Numero"));
    std::vector<Variant> valores(NParametros);
    // Each failure's title by its place in the list.
    std::vector<int> ordem;
    const auto falhou = [&](const QString& mensagem) {
        Dm.LogBanco(SSistemaFinanceiro, SRotinaRepasse, textoLog(valores), mensagem, 0);
        falhas.push_back({id.AsInteger(), numero.AsString(), mensagem});
        ordem.push_back(titulos->RecNo());
    };
    auto desconectar = qScopeGuard([&] {
        try {
            Dm.ConexaoBancoQuarvo(false);
        } catch (const std::exception&) {
        }
    });
    QString semConexao;
    try {
        Dm.ConexaoBancoQuarvo(true);
    } catch (const Exception& e) {
        semConexao = e.message();
    }
    // The call and its answer are read once for the run; each title only sets their values.
    const auto chamada = KyReadQuery(Dm.ConnectionVizo, textoChamada());
    std::vector<Param*> marcadores;
    for (const TParametroRepasse& p : Parametros)
        marcadores.push_back(&chamada->ParamByName(p.Nome));
    const auto resposta = KyReadQuery(Dm.ConnectionVizo, QStringLiteral("SELECT * FROM ") + SRotinaRepasse);
    // The titles answered "OK" (their places in the list and their ids), marked together once the
    // calls are done.
    std::vector<int> aMarcar;
    QStringList ids;
    for (titulos->First(); !titulos->Eof(); titulos->Next()) {
        valoresChamada(campos, Operacao, valores);
        if (!semConexao.isEmpty()) {
            falhou(semConexao);
            continue;
        }
        try {
            for (std::size_t i = 0; i < NParametros; ++i)
                marcadores[i]->setValue(valores[i]);
            chamada->ExecSQL();
            resposta->Close();
            resposta->Open();
            if (resposta->IsEmpty())
                continue;
            const QString mensagem = resposta->FieldByName(QStringLiteral("Mensagem")).AsString();
            if (mensagem != QLatin1String("OK")) {
                falhou(mensagem);
                continue;
            }
            // A cancellation leaves the mark as it was.
            if (Operacao != QLatin1Char('C')) {
                aMarcar.push_back(titulos->RecNo());
                ids << QString::number(id.AsInteger());
            }
        } catch (const Exception& e) {
            falhou(e.message());
        }
    }
    if (aMarcar.empty())
        return falhas;
    try {
        KyExecSQL(Dm.Connection,
                  QStringLiteral("UPDATE ContaReceber SET EnviadoZark = :Enviado WHERE Id IN (%1)")
                      .arg(ids.join(QStringLiteral(", "))),
                  {{"Enviado", Operacao == QLatin1Char('I') ? 1 : 0}});
    } catch (const Exception& e) {
        // Each title handed over but not marked is a failure of its own, in title order.
        for (int r : aMarcar) {
            titulos->setRecNo(r);
            valoresChamada(campos, Operacao, valores);
            falhou(e.message());
        }
        std::vector<std::size_t> k(falhas.size());
        std::iota(k.begin(), k.end(), std::size_t(0));
        std::stable_sort(k.begin(), k.end(), [&](std::size_t a, std::size_t b) { return ordem[a] < ordem[b]; });
        std::vector<TFalhaRepasse> ordenadas;
        for (std::size_t i : k)
            ordenadas.push_back(std::move(falhas[i]));
        falhas = std::move(ordenadas);
    }
    return falhas;
}
