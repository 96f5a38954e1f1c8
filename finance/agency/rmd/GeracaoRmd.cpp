#include "GeracaoRmd.h"

#include "Exception.h"
#include "KyMessages.h"
#include "KyMultiInsert.h"
#include "KyQuery.h"
#include "SqlConnection.h"

#include <QHash>
#include <QSet>

#include <unordered_set>

#include <algorithm>
#include <tuple>

const QString SMsgRmdPassagemDuplicada = QStringLiteral("Passagem duplicada no banco de dados.");

namespace {

const QString kTiposBilhete = QStringLiteral("'01', '02', '03', '07', '11', '12', '13'");

QString Dia(const QDate& d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

void Seguir(const TContinuarRmd& Continuar)
{
    if (Continuar && !Continuar())
        throw EAbort();
}

} // namespace

QString NumeroRmd(qint64 Numero)
{
    return QString::number(Numero).rightJustified(10, QLatin1Char('0')).right(10);
}

std::vector<TRmdFaixa> MontarFaixasRmd(std::span<const TRmdPassagem> Passagens)
{
    std::vector<TRmdFaixa> faixas;
    for (const TRmdPassagem& p : Passagens) {
        TRmdFaixa* f = faixas.empty() ? nullptr : &faixas.back();
        if (!f || f->TipoLinha != p.TipoLinha || f->Modelo != p.Modelo || f->Serie != p.Serie
            || p.Numero != f->Final + 1) {
            faixas.push_back({p.TipoLinha, p.Modelo, p.Serie, p.Numero, p.Numero, {}, {}});
            f = &faixas.back();
        }
        f->Final = p.Numero;
        if (p.Cancelada)
            f->Canceladas.push_back(p.Numero);
        else
            f->ValorContabil += p.ValorContabil;
    }
    return faixas;
}

std::vector<TRmdPassagem> ColetarPassagensRmd(SqlConnection& Conexao, const TGerarRmd& Opcoes,
                                              const TContinuarRmd& Continuar)
{
    auto q = KyOpenQuery(
        Conexao,
        QStringLiteral("SELECT p.Venda, p.TipLin, p.TipoBilh, TRIM(p.Modelo) AS Modelo, TRIM(p.Serie) AS Serie,"
                       " TRIM(p.Bilhete) AS Bilhete, p.SitBilh, p.Viagem IS NULL AS EmAberto,"
                       " COALESCE(p.Tarifa, 0) + COALESCE(p.Seguro, 0) + COALESCE(p.ExcBag, 0) AS Valor,"
                       " p.CodOrig, p.CodDes FROM RoDaz.MVDQA50 p"
                       " WHERE p.CodAgExt = :Agencia AND p.Venda BETWEEN :Inicio AND :Fim AND p.Codigo = :Empresa"
                       " AND p.TipoBilh IN (%1) ORDER BY p.Venda, p.Id")
            .arg(kTiposBilhete),
        {{"Agencia", Opcoes.Agencia},
         {"Inicio", Dia(Opcoes.DataInicial)},
         {"Fim", Dia(Opcoes.DataFinal)},
         {"Empresa", Opcoes.Empresa}});
    Field& venda = q->FieldByName(QStringLiteral("Venda"));
    Field& tipLin = q->FieldByName(QStringLiteral("TipLin"));
    Field& tipoBilh = q->FieldByName(QStringLiteral("TipoBilh"));
    Field& modelo = q->FieldByName(QStringLiteral("Modelo"));
    Field& serie = q->FieldByName(QStringLiteral("Serie"));
    Field& bilhete = q->FieldByName(QStringLiteral("Bilhete"));
    Field& sitBilh = q->FieldByName(QStringLiteral("SitBilh"));
    Field& emAberto = q->FieldByName(QStringLiteral("EmAberto"));
    Field& valor = q->FieldByName(QStringLiteral("Valor"));
    Field& codOrig = q->FieldByName(QStringLiteral("CodOrig"));
    Field& codDes = q->FieldByName(QStringLiteral("CodDes"));

    // A state ticket inside one locality counts as municipal; each section's locality is read once
    // (an unknown section's is empty).
    QHash<QString, QString> localidades;
    const auto localidade = [&](const QString& Codigo) -> const QString& {
        auto it = localidades.constFind(Codigo);
        if (it == localidades.constEnd())
            it = localidades.insert(Codigo, KyScalar(Conexao,
                                                     QStringLiteral("SELECT COALESCE(l.Nome, '') FROM Seccionamento s"
                                                                    " LEFT JOIN Localidade l ON l.Id = s.Localidade_Id"
                                                                    " WHERE s.Codigo = :Codigo"),
                                                     {{"Codigo", Codigo}})
                                                .toString());
        return *it;
    };
    // Each model and series pair is numbered once: the duplicate test and the ordering then
    // compare numbers, and the tickets of a pair share its texts.
    struct Par {
        QString Modelo, Serie;
    };
    std::vector<Par> pares;
    QHash<QString, int> numeroPar;
    int ultimoPar = -1;
    std::unordered_set<quint64> vistas;
    std::vector<int> parDe;

    std::vector<TRmdPassagem> passagens;
    for (q->First(); !q->Eof(); q->Next()) {
        Seguir(Continuar);
        if (!Opcoes.EmAberto && emAberto.AsInteger() != 0)
            continue;
        TRmdPassagem p;
        p.DataVenda = venda.AsDateTime().toQDate();
        bool ok = false;
        p.TipoLinha = tipLin.AsString().trimmed().toInt(&ok);
        if (!ok)
            p.TipoLinha = 1;
        if (p.TipoLinha == 2 && localidade(codOrig.AsString()) == localidade(codDes.AsString()))
            p.TipoLinha = 1;
        p.TipoPassagem = tipoBilh.AsString() == QLatin1String("02") ? 2 : 1;
        const QString m = modelo.AsString();
        const QString s = serie.AsString();
        if (ultimoPar < 0 || pares[std::size_t(ultimoPar)].Modelo != m || pares[std::size_t(ultimoPar)].Serie != s) {
            const QString chave = m + QChar(0x1f) + s;
            auto it = numeroPar.constFind(chave);
            if (it == numeroPar.constEnd()) {
                it = numeroPar.insert(chave, int(pares.size()));
                pares.push_back({m, s});
            }
            ultimoPar = *it;
        }
        p.Modelo = pares[std::size_t(ultimoPar)].Modelo;
        p.Serie = pares[std::size_t(ultimoPar)].Serie;
        p.Numero = bilhete.AsString().toLongLong(&ok);
        if (!ok)
            p.Numero = 0;
        p.ValorContabil = valor.AsCurrency();
        p.Cancelada = sitBilh.AsString() == QLatin1String("C");
        // A legacy number has 10 digits: the pair's number above them.
        if (!vistas.insert((quint64(ultimoPar) << 40) | (quint64(p.Numero) & ((quint64(1) << 40) - 1))).second)
            RaiseError(SMsgRmdPassagemDuplicada
                       + QStringLiteral("\nEmpresa: %1\nModelo: %2\nSérie: %3\nNúmero: %4")
                             .arg(Opcoes.Empresa, p.Modelo, p.Serie)
                             .arg(p.Numero));
        passagens.push_back(std::move(p));
        parDe.push_back(ultimoPar);
    }
    // The pairs' places in text order, so that the tickets sort by model and series as texts.
    std::vector<int> ordemPar(pares.size());
    {
        std::vector<int> idx(pares.size());
        for (std::size_t i = 0; i < idx.size(); ++i)
            idx[i] = int(i);
        std::sort(idx.begin(), idx.end(), [&](int a, int b) {
            return std::tie(pares[std::size_t(a)].Modelo, pares[std::size_t(a)].Serie)
                   < std::tie(pares[std::size_t(b)].Modelo, pares[std::size_t(b)].Serie);
        });
        for (std::size_t i = 0; i < idx.size(); ++i)
            ordemPar[std::size_t(idx[i])] = int(i);
    }
    struct Chave {
        qint64 dia;
        int tipo, linha, par;
        qint64 numero;
        std::size_t i;
    };
    std::vector<Chave> chaves;
    chaves.reserve(passagens.size());
    for (std::size_t i = 0; i < passagens.size(); ++i) {
        const TRmdPassagem& p = passagens[i];
        chaves.push_back(
            {p.DataVenda.toJulianDay(), p.TipoPassagem, p.TipoLinha, ordemPar[std::size_t(parDe[i])], p.Numero, i});
    }
    std::sort(chaves.begin(), chaves.end(), [](const Chave& a, const Chave& b) {
        return std::tie(a.dia, a.tipo, a.linha, a.par, a.numero) < std::tie(b.dia, b.tipo, b.linha, b.par, b.numero);
    });
    std::vector<TRmdPassagem> ordenadas;
    ordenadas.reserve(passagens.size());
    for (const Chave& c : chaves)
        ordenadas.push_back(std::move(passagens[c.i]));
    return ordenadas;
}

TResultadoGeracaoRmd GerarRmd(SqlConnection& Conexao, const TGerarRmd& Opcoes, const TContinuarRmd& Continuar,
                              const std::function<void()>& Gravando)
{
    TResultadoGeracaoRmd r;
    int aliquota = 0; // the state's rate made whole; 0 without a rate row
    {
        auto q =
            KyOpenQuery(Conexao,
                        QStringLiteral("SELECT (SELECT e.Pessoa_Id FROM PessoaEmpresa e WHERE e.Codigo = :Empresa)"
                                       " AS Empresa_Id, (SELECT s.Id FROM Seccionamento s WHERE s.Codigo = :Agencia)"
                                       " AS Agencia_Id, (SELECT ROUND(UF.ICMSSaida) FROM Seccionamento s"
                                       " JOIN Localidade l ON l.Id = s.Localidade_Id JOIN UF ON UF.Id = l.UF_Id"
                                       " WHERE s.Codigo = :Agencia) AS Aliquota"),
                        {{"Empresa", Opcoes.Empresa}, {"Agencia", Opcoes.Agencia}});
        if (q->FieldByName(QStringLiteral("Empresa_Id")).IsNull())
            RaiseErrorFmt(QStringLiteral("Empresa não cadastrada ou indisponível: %s"), {Opcoes.Empresa});
        if (q->FieldByName(QStringLiteral("Agencia_Id")).IsNull())
            RaiseErrorFmt(QStringLiteral("Agência não cadastrada ou indisponível: %s"), {Opcoes.Agencia});
        r.Empresa_Id = q->FieldByName(QStringLiteral("Empresa_Id")).AsInteger();
        r.Agencia_Id = q->FieldByName(QStringLiteral("Agencia_Id")).AsInteger();
        aliquota = q->FieldByName(QStringLiteral("Aliquota")).AsInteger();
    }
    const Currency percentual = Opcoes.PercBaseICMS.rounded(2);

    const std::vector<TRmdPassagem> passagens = ColetarPassagensRmd(Conexao, Opcoes, Continuar);
    if (Gravando)
        Gravando();

    KyRetryOnDeadlock(Conexao, [&] {
        r.RmdsCriados = r.Itens = r.Canceladas = 0;
        // The days and kinds that have their RMD, locked with the gaps between them: a second
        // workstation generating the same days waits here, or loses a deadlock and starts over.
        QSet<QString> existentes;
        {
            auto q =
                KyOpenQuery(Conexao,
                            QStringLiteral("SELECT DataVenda, TipoPassagem + 0 AS Tipo FROM RMD"
                                           " WHERE Pessoa_Id_Empresa = :Empresa AND Seccionamento_Id_Agencia = :Agencia"
                                           " AND DataVenda BETWEEN :Inicio AND :Fim FOR UPDATE"),
                            {{"Empresa", r.Empresa_Id},
                             {"Agencia", r.Agencia_Id},
                             {"Inicio", Dia(Opcoes.DataInicial)},
                             {"Fim", Dia(Opcoes.DataFinal)}});
            for (q->First(); !q->Eof(); q->Next())
                existentes.insert(Dia(q->FieldByName(QStringLiteral("DataVenda")).AsDateTime().toQDate())
                                  + q->FieldByName(QStringLiteral("Tipo")).AsString());
        }

        // Tens of thousands of rows of no secret: sent as literals, which the server takes faster.
        KyMultiInsert itens(Conexao,
                            QStringLiteral("INSERT INTO RMDItem (RMD_Id, TipoLinha, Modelo, Serie, NumeroInicial,"
                                           " NumeroFinal, ValorContabil, PercBaseICMS, AliquotaICMS)"),
                            {}, {.literals = true});
        // The cancelled numbers wait for their item's id, found again by its RMD, model, series and
        // first number (unique: a generation never reads one number twice).
        QHash<QString, std::vector<qint64>> canceladas;
        QList<Variant> novos;
        auto inicio = passagens.begin();
        while (inicio != passagens.end()) {
            Seguir(Continuar);
            auto fim = std::find_if(inicio, passagens.end(), [&](const TRmdPassagem& p) {
                return p.DataVenda != inicio->DataVenda || p.TipoPassagem != inicio->TipoPassagem;
            });
            const std::span<const TRmdPassagem> grupo(&*inicio, std::size_t(fim - inicio));
            const QDate dia = inicio->DataVenda;
            const int tipo = inicio->TipoPassagem;
            inicio = fim;
            if (existentes.contains(Dia(dia) + QString::number(tipo)))
                continue;
            try {
                KyExecSQL(
                    Conexao,
                    QStringLiteral("INSERT INTO RMD (Pessoa_Id_Empresa, Seccionamento_Id_Agencia, Numero, DataVenda,"
                                   " TipoPassagem) VALUES (:Empresa, :Agencia, :Numero, :Dia, :Tipo)"),
                    {{"Empresa", r.Empresa_Id},
                     {"Agencia", r.Agencia_Id},
                     {"Numero", dia.toString(QStringLiteral("yyMMdd"))},
                     {"Dia", Dia(dia)},
                     {"Tipo", tipo}});
            } catch (const ESqlError& e) {
                if (e.ErrorCode() != ErrorDuplicateKey)
                    throw;
                continue;
            }
            const int rmd = int(Conexao.LastInsertId());
            novos << Variant(rmd);
            ++r.RmdsCriados;
            for (const TRmdFaixa& f : MontarFaixasRmd(grupo)) {
                const bool municipal = f.TipoLinha == 1;
                itens.Add({rmd, f.TipoLinha, f.Modelo, f.Serie, NumeroRmd(f.Inicial), NumeroRmd(f.Final),
                           f.ValorContabil, municipal ? Currency() : percentual, municipal ? 0 : aliquota});
                ++r.Itens;
                if (!f.Canceladas.empty())
                    canceladas.insert(QString::number(rmd) + QChar(0x1f) + f.Modelo + QChar(0x1f) + f.Serie
                                          + QChar(0x1f) + NumeroRmd(f.Inicial),
                                      f.Canceladas);
            }
        }
        itens.Send();
        if (canceladas.isEmpty())
            return;
        SqlBinds binds;
        auto q =
            KyOpenQuery(Conexao,
                        QStringLiteral("SELECT Id, RMD_Id, Modelo, Serie, NumeroInicial FROM RMDItem WHERE RMD_Id IN (")
                            + KyBindList("Rmd", novos, binds) + QStringLiteral(")"),
                        binds);
        KyMultiInsert linhas(Conexao, QStringLiteral("INSERT INTO RMDCancel (RMDItem_Id, Numero)"), {},
                             {.literals = true});
        for (q->First(); !q->Eof(); q->Next()) {
            const auto c = canceladas.constFind(q->FieldByName(QStringLiteral("RMD_Id")).AsString() + QChar(0x1f)
                                                + q->FieldByName(QStringLiteral("Modelo")).AsString() + QChar(0x1f)
                                                + q->FieldByName(QStringLiteral("Serie")).AsString() + QChar(0x1f)
                                                + q->FieldByName(QStringLiteral("NumeroInicial")).AsString());
            if (c == canceladas.constEnd())
                continue;
            const int item = q->FieldByName(QStringLiteral("Id")).AsInteger();
            for (qint64 n : *c) {
                linhas.Add({item, NumeroRmd(n)});
                ++r.Canceladas;
            }
        }
        linhas.Send();
    });
    return r;
}

QString FiltroGeracaoRmd(SqlConnection& Conexao, const TGerarRmd& Opcoes)
{
    return QStringLiteral("Empresa.Codigo = %1 AND Agencia.Codigo = %2 AND RMD.DataVenda BETWEEN %3 AND %4")
        .arg(Conexao.QuotedString(Opcoes.Empresa), Conexao.QuotedString(Opcoes.Agencia),
             Conexao.QuotedString(Dia(Opcoes.DataInicial)), Conexao.QuotedString(Dia(Opcoes.DataFinal)));
}
