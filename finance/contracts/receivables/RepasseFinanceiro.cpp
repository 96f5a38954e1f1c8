#include "RepasseFinanceiro.h"

#include "DataModule.h"
#include "Exception.h"
#include "Formats.h"
#include "KyQuery.h"
#include "KyStrUtils.h"

#include <QScopeGuard>
#include <QStringList>

namespace {

// The routine's parameters in their order, each with the column of the receivables list it takes,
// how it is written into the log's statement and the finance system's form of it.
enum class TForma { Texto, Maiusculas, Digitos, Data, Valor, SemAspas, Operacao };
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
    {"p_cep", "Cliente_CEP", TForma::Digitos},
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

struct TChamada {
    SqlBinds Binds;
    // The statement with its values in place, for the log.
    QString Texto;
};

TChamada montarChamada(const DataSet& Titulo, QChar Operacao)
{
    TChamada c;
    QStringList valores;
    for (const TParametroRepasse& p : Parametros) {
        const Field* f = p.Coluna ? &Titulo.FieldByName(QLatin1String(p.Coluna)) : nullptr;
        Variant valor;
        QString texto;
        switch (p.Forma) {
        case TForma::Texto:
        case TForma::SemAspas:
            valor = Variant(f->AsString());
            texto = f->AsString();
            break;
        case TForma::Maiusculas:
            valor = Variant(f->AsString().toUpper());
            texto = valor.toString();
            break;
        case TForma::Digitos:
            valor = Variant(OnlyDigits(f->AsString()));
            texto = valor.toString();
            break;
        case TForma::Data:
            valor = f->IsNull() ? Variant::null() : Variant(f->AsDateTime().datePart());
            texto = f->IsNull() ? QString() : FormatDateTime(QStringLiteral("yyyy-mm-dd"), f->AsDateTime());
            break;
        case TForma::Valor:
            valor = Variant(f->AsCurrency());
            texto = FormatCurr(QStringLiteral("#,##0.00"), f->AsCurrency());
            break;
        case TForma::Operacao:
            valor = Variant(QString(Operacao));
            texto = QString(Operacao);
            break;
        }
        c.Binds.push_back({p.Nome, valor});
        valores << (p.Forma == TForma::SemAspas ? texto : QLatin1Char('"') + texto + QLatin1Char('"'));
    }
    c.Texto = QStringLiteral("CALL %1(%2);").arg(SRotinaRepasse, valores.join(QStringLiteral(", ")));
    return c;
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

    const auto falhou = [&](const TChamada& chamada, const QString& mensagem) {
        Dm.LogBanco(SSistemaFinanceiro, SRotinaRepasse, chamada.Texto, mensagem, 0);
        falhas.push_back({titulos->FieldByName(QStringLiteral("ContaReceber_Id")).AsInteger(),
                          titulos->FieldByName(QStringLiteral("Numero")).AsString(), mensagem});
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
    const QString sql = textoChamada();
    for (titulos->First(); !titulos->Eof(); titulos->Next()) {
        const TChamada chamada = montarChamada(*titulos, Operacao);
        if (!semConexao.isEmpty()) {
            falhou(chamada, semConexao);
            continue;
        }
        try {
            KyExecSQL(Dm.ConnectionVizo, sql, chamada.Binds);
            const auto resposta = KyOpenQuery(Dm.ConnectionVizo, QStringLiteral("SELECT * FROM ") + SRotinaRepasse);
            if (resposta->IsEmpty())
                continue;
            const QString mensagem = resposta->FieldByName(QStringLiteral("Mensagem")).AsString();
            if (mensagem != QLatin1String("OK")) {
                falhou(chamada, mensagem);
                continue;
            }
            // A cancellation leaves the mark as it was.
            if (Operacao == QLatin1Char('C'))
                continue;
            KyExecSQL(Dm.Connection, QStringLiteral("UPDATE ContaReceber SET EnviadoZark = :Enviado WHERE Id = :Id"),
                      {{"Enviado", Operacao == QLatin1Char('I') ? 1 : 0},
                       {"Id", titulos->FieldByName(QStringLiteral("ContaReceber_Id")).AsInteger()}});
        } catch (const Exception& e) {
            falhou(chamada, e.message());
        }
    }
    return falhas;
}
