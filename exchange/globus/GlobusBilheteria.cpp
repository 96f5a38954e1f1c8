#include "GlobusBilheteria.h"

#include "ArquivoIntercambio.h"
#include "DateTime.h"
#include "Formats.h"
#include "KyDBClient.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyCodePage.h"
#include "KyStrUtils.h"

#include <QRegularExpression>

#include <algorithm>
#include <unordered_map>

namespace globus {

const QString SNenhumRegistro = QStringLiteral("Nenhum registro disponível para esta operação.");

void CriarDadosBilheteria(TKyClientDataSet& Dados)
{
    Dados.Criar({
        {"Id", ftInteger, 0},
        {"VoucherSubstituido", ftInteger, 0},
        {"NumeroSistema", ftInteger, 0},
        {"Empresa_Codigo", ftString, 5},
        {"Modelo_Codigo", ftString, 10},
        {"Serie_Codigo", ftString, 5},
        {"Bilhete_Numero", ftString, 10},
        {"Bilhete_Tipo", ftString, 2},
        {"Bilhete_Descricao", ftString, 20},
        {"Bilhete_Situacao", ftString, 11},
        {"TipoEmissao", ftString, 13},
        {"TipoEmissaoPassagemAnterior", ftString, 13},
        {"DataVenda", ftDate, 0},
        {"HoraVenda", ftTime, 0},
        {"DataSaida", ftDate, 0},
        {"HoraSaida", ftTime, 0},
        {"DataViagem", ftDate, 0},
        {"HoraViagem", ftTime, 0},
        {"VendaEmAberto", ftBoolean, 0},
        {"Sentido", ftString, 5},
        {"Poltrona", ftString, 2},
        {"Tarifa", ftCurrency, 0},
        {"Seguro", ftCurrency, 0},
        {"TaxaEmbarque", ftCurrency, 0},
        {"Balsa", ftCurrency, 0},
        {"Pedagio", ftCurrency, 0},
        {"ExcBag", ftCurrency, 0},
        {"DescontoCheio", ftCurrency, 0},
        {"ValorPagoTarifa", ftCurrency, 0},
        {"ValorPassagemAnterior", ftCurrency, 0},
        {"MultaDevolucao", ftCurrency, 0},
        {"ICMSSaida", ftCurrency, 0},
        {"SeccEmitente_UF", ftString, 2},
        {"SeccEmitente_Tipo", ftString, 20},
        {"SeccEmitente_Codigo", ftString, 4},
        {"SeccEmitente_Nome", ftString, 45},
        {"SeccOrigem_Codigo", ftString, 4},
        {"SeccDestino_Codigo", ftString, 4},
        {"SeccEmbarque_Codigo", ftString, 4},
        {"SeccDesembarque_Codigo", ftString, 4},
        {"Alp_Numero", ftString, 10},
        {"Linha_Codigo", ftString, 5},
        {"Linha_Tipo", ftString, 10},
        {"Servico_Codigo", ftInteger, 0},
        {"Situacao_Codigo", ftString, 2},
        {"Veiculo_Categoria", ftString, 2},
        {"Passageiro_Nome", ftString, 45},
        {"OperadorBilheteiro", ftString, 20},
        {"Requisitada_Numero", ftString, 15},
        {"Requisitada_NumDocto", ftString, 20},
        {"Requisitada_Cliente_Id", ftString, 6},
        {"NSU", ftString, 36},
        {"Autorizacao", ftString, 12},
        {"NumeroCartao", ftString, 19},
        {"Tipo", ftString, 20},
        {"BPeCodigoChaveAcesso", ftInteger, 0},
        {"BPeDVChaveAcesso", ftInteger, 0},
        {"BPeValorBruto", ftCurrency, 0},
        {"BPeValorDesconto", ftCurrency, 0},
        {"BPeValorPago", ftCurrency, 0},
        {"BPeICMSBaseCalculo", ftCurrency, 0},
        {"BPeICMSAliquota", ftCurrency, 0},
        {"BPeICMSValor", ftCurrency, 0},
        {"BPeICMS_CST", ftInteger, 0},
        {"BPeReducaoBC_Percentual", ftCurrency, 0},
        {"BPeICMSOutraUF", ftCurrency, 0},
        {"BPeValorCreditoPresumido", ftCurrency, 0},
        {"BPeIndicaSN", ftInteger, 0},
        {"BPeValorTotalTrib", ftCurrency, 0},
        {"BPeInfAdicionaisFisco", ftString, 50},
        {"BPeTipoDesconto", ftInteger, 0},
        {"BPeTipoDescontoDescricao", ftString, 50},
        {"BPeChaveAcesso", ftString, 47},
        {"BPeProtocolo", ftLargeint, 0},
        {"BPeModalidadeTransporte", ftInteger, 0},
        {"BPeTipoEmissao", ftInteger, 0},
        {"BPeTipo", ftInteger, 0},
        {"BPeChaveAcessoST", ftString, 44},
        {"BPeTipoST", ftInteger, 0},
        {"BPeTipoViagem", ftInteger, 0},
        {"ECF_NumeroSerie", ftString, 30},
        {"ECF_COO_INICIAL", ftString, 7},
        {"ECF_COO_FINAL", ftString, 7},
        {"ECF_CRO", ftString, 7},
        {"ECF_CRZ", ftString, 7},
        {"ECF_GrandeTotal", ftCurrency, 0},
        {"ECF_VendaBrutaDiaria", ftCurrency, 0},
        {"ECF_ReducaoZ_Data", ftString, 8},
        {"NumeroCaixaFiscal", ftString, 4},
        {"NumeroAIDF", ftString, 20},
        {"Produto_Tipo", ftString, 30},
        {"Produto_SubTipo", ftString, 15},
        {"Produto_Informatizado", ftInteger, 0},
        {"FormaPagamento", ftString, 15},
        {"CodigoEstabelecimento", ftString, 15},
        {"ValorAcerto", ftString, 42},
        {"Parcelas", ftString, 8},
        {"Percentual", ftString, 9},
        {"Ordem", ftInteger, 0, nullptr, 0, true},
    });
    Dados.setIndexFieldNames(QStringLiteral("DataVenda;HoraVenda;Bilhete_Numero;Ordem"));
}

QHash<QString, QString> CarregarCaixasImpressoras(SqlConnection& Conexao)
{
    QHash<QString, QString> caixas;
    auto q = KyOpenQuery(Conexao, QStringLiteral("SELECT Serial, Caixa FROM GlobusImpressoraFiscal"));
    for (; !q->Eof(); q->Next())
        caixas.insert(q->FieldByName("Serial").AsString(), q->FieldByName("Caixa").AsString());
    return caixas;
}

QByteArray ArquivoGlobus(const QStringList& Linhas)
{
    return LinhasWin1252(Linhas);
}

QString SemControle(const QString& Texto)
{
    return SemCaracteresControle(Texto);
}

QString RemoverCaracteres(const QString& Texto, const QString& Parte)
{
    QString s = Texto;
    if (Parte.isEmpty()) {
        for (const char* p : {"|", ";", "-", "/"})
            s.remove(QLatin1String(p));
    } else {
        s.remove(Parte);
    }
    return s;
}

QString RemoverZerosEsquerda(const QString& Texto)
{
    int i = 0;
    while (i < Texto.size() - 1 && Texto.at(i) == QLatin1Char('0'))
        ++i;
    return Texto.mid(i);
}

namespace {

// The row's fields looked up once by the names the code writes (one entry a literal), so that a
// record of 125 fields does not search the table's fields 150 times a row.
class Campos {
public:
    explicit Campos(DataSet& D) : m_d(D) {}
    Field& operator[](const char* Nome) const
    {
        auto it = m_campos.find(Nome);
        if (it == m_campos.end())
            it = m_campos.emplace(Nome, &m_d.FieldByName(QLatin1String(Nome))).first;
        return *it->second;
    }

private:
    DataSet& m_d;
    mutable std::unordered_map<const char*, Field*> m_campos;
};

QString texto(const Campos& D, const char* campo)
{
    return SemControle(D[campo].AsString());
}

// Money with a thousands "." and a decimal "," to two places, rounded half away from zero.
QString dinheiro(Currency v, bool milhar)
{
    std::int64_t r = v.raw();
    const bool neg = r < 0;
    if (neg)
        r = -r;
    const std::int64_t centavos = (r + 50) / 100;
    QString inteiro = QString::number(centavos / 100);
    if (milhar)
        for (int i = int(inteiro.size()) - 3; i > 0; i -= 3)
            inteiro.insert(i, QLatin1Char('.'));
    const QString s = inteiro + QLatin1Char(',') + QStringLiteral("%1").arg(centavos % 100, 2, 10, QLatin1Char('0'));
    return neg ? QLatin1Char('-') + s : s;
}

QString A(const Campos& D, const char* campo, int n)
{
    return PadRight(texto(D, campo), n);
}
QString Z(const Campos& D, const char* campo, int n)
{
    return PadLeft(texto(D, campo), n, QLatin1Char('0'));
}
QString M(const Campos& D, const char* campo, int n)
{
    return PadLeft(dinheiro(D[campo].AsCurrency(), true), n, QLatin1Char('0'));
}
QString T(const Campos& D, const char* campo, int n)
{
    return PadLeft(dinheiro(D[campo].AsCurrency(), false), n, QLatin1Char('0'));
}
QString Dt(const Campos& D, const char* campo)
{
    const Field& f = D[campo];
    return f.IsNull() ? QStringLiteral("00000000") : FormatDateTime(QStringLiteral("ddmmyyyy"), f.AsDateTime());
}
QString Hr(const Campos& D, const char* campo)
{
    const Field& f = D[campo];
    return f.IsNull() ? QStringLiteral("0000") : FormatDateTime(QStringLiteral("hhnn"), f.AsDateTime());
}
QString B(int n)
{
    return Spaces(n);
}
QString O(int n)
{
    return ReplicateChar(QLatin1Char('0'), n);
}

bool em(const QString& s, std::initializer_list<const char*> itens)
{
    for (const char* i : itens)
        if (s.compare(QString::fromUtf8(i), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}
bool igual(const QString& s, const char* t)
{
    return s.compare(QString::fromUtf8(t), Qt::CaseInsensitive) == 0;
}
bool comeca(const QString& s, const char* t)
{
    return s.startsWith(QLatin1String(t), Qt::CaseInsensitive);
}

} // namespace

namespace {

QString situacaoBilhete(const Campos& D)
{
    return em(texto(D, "Bilhete_Situacao"), {"CANCELADA", "DEVOLVIDA"}) ? QStringLiteral("C") : QStringLiteral(" ");
}

QString tipoBilhete(const Campos& D)
{
    const QString situacao = texto(D, "Bilhete_Situacao");
    const QString tipo = texto(D, "Bilhete_Tipo");
    const QString descricao = texto(D, "Bilhete_Descricao");
    const QString modelo = texto(D, "Modelo_Codigo");
    const QString linhaTipo = texto(D, "Tipo");
    const QString produto = texto(D, "Produto_Tipo");
    const bool aberto = D["VendaEmAberto"].AsBoolean();
    const Currency tarifa = D["Tarifa"].AsCurrency();
    const Field& informatizado = D["Produto_Informatizado"];
    const bool vendaAlp = em(descricao, {"ALP", "Televenda", "Internet"});
    QString r;
    if (igual(situacao, "NORMAL")) {
        if (igual(tipo, "01") && aberto)
            r = QStringLiteral("A");
        if (igual(tipo, "11") && tarifa > Currency())
            r = QStringLiteral("J");
        else if (igual(tipo, "11") && tarifa == Currency())
            r = QStringLiteral("L");
        if (em(tipo, {"08", "09", "16"}))
            r = QStringLiteral("P");
        if (em(tipo, {"05", "17"}))
            r = QStringLiteral("B");
        if (em(tipo, {"06", "22"}))
            r = QStringLiteral("D");
        if (igual(tipo, "10") && tarifa == Currency())
            r = QStringLiteral("F");
        if (igual(tipo, "10") && tarifa > Currency())
            r = QStringLiteral("H");
        if (igual(tipo, "18"))
            r = QStringLiteral("T");
        if (igual(tipo, "02"))
            r = QStringLiteral("O");
        if (igual(tipo, "02") && aberto)
            r = QStringLiteral("Q");
        const bool passagem = igual(produto, "Passagem") && !informatizado.IsNull();
        if (passagem && informatizado.AsInteger() == 0 && em(tipo, {"01", "14"}))
            r = QStringLiteral("U");
        const bool v = em(tipo, {"01", "12", "14"});
        if (passagem && informatizado.AsInteger() == 1 && v)
            r = QStringLiteral("V");
        if ((comeca(modelo, "ECF") || comeca(modelo, "BPE") || comeca(modelo, "EMB")) && v)
            r = QStringLiteral("V");
        if ((vendaAlp && igual(linhaTipo, "Passagem")) || D["VoucherSubstituido"].AsInteger() == 1)
            r = QStringLiteral("S");
        if (igual(modelo, "VOUCHER") && v)
            r = QStringLiteral("R");
        if (igual(modelo, "VOUCHER") && vendaAlp)
            r = QStringLiteral("R");
        if (em(tipo, {"07", "13"}))
            r = QStringLiteral("V");
        if (igual(texto(D, "TipoEmissao"), "BPE") && igual(texto(D, "TipoEmissaoPassagemAnterior"), "BPE"))
            r = D["ValorPagoTarifa"].AsCurrency() == D["ValorPassagemAnterior"].AsCurrency() ? QStringLiteral("M")
                                                                                             : QStringLiteral("N");
    } else if (em(situacao, {"CANCELADA", "DEVOLVIDA"})) {
        r = QStringLiteral("C");
        if (vendaAlp)
            r = QStringLiteral("R");
        if (igual(modelo, "VOUCHER"))
            r = QStringLiteral("R");
    } else if (igual(situacao, "SUBSTITUIDA") && igual(modelo, "VOUCHER")) {
        r = QStringLiteral("R");
    }
    if (igual(linhaTipo, "ALP") && igual(descricao, "Internet"))
        r = QStringLiteral("W");
    if (igual(linhaTipo, "ALP") && em(descricao, {"Agência", "Televenda"}))
        r = QStringLiteral("R");
    if (!situacao.isEmpty() && QStringLiteral("SUBSTITUIDA").contains(situacao, Qt::CaseInsensitive))
        r = QStringLiteral("R");
    return r;
}

// The fiscal printer block of every other row.
const QString& semEcf()
{
    static const QString bloco = B(30) + B(4) + O(4) + B(3) + O(6) + B(6) + B(5) + B(19) + B(8);
    return bloco;
}

QString registro(const Campos& D, const QHash<QString, QString>& Caixas)
{
    QString acerto = texto(D, "ValorAcerto");
    acerto = acerto.contains(QLatin1Char('-')) ? O(42) : PadRight(acerto, 42, QLatin1Char('0'));
    const QString letra = tipoBilhete(D);
    const QString linha = RemoverCaracteres(texto(D, "Linha_Codigo").toUpper());

    const bool ecf = texto(D, "Modelo_Codigo").startsWith(QLatin1String("ECF"));
    const QString emitente = texto(D, "SeccEmitente_Codigo");
    const QString serial = texto(D, "ECF_NumeroSerie");
    const QString ecfBloco =
        ecf ? PadRight(serial, 30) + PadRight(emitente, 4)
                  + PadLeft(Caixas.value(serial, QStringLiteral("0000")), 4, QLatin1Char('0')) + QStringLiteral("013")
                  + PadLeft(RemoverZerosEsquerda(texto(D, "Bilhete_Numero")), 6, QLatin1Char('0')) + B(6)
                  + PadRight(emitente, 5) + B(19) + PadRight(texto(D, "ECF_ReducaoZ_Data"), 8)
            : semEcf();

    QString s;
    s.reserve(TamanhoRegistroBilheteria);
    // Piece after piece into the reserved line: a chain of "+" would copy the growing line again
    // at every piece.
    const auto junta = [&s](const auto&... Partes) { (s.append(Partes), ...); };
    junta(Z(D, "Servico_Codigo", 4), Dt(D, "DataSaida"), Z(D, "SeccOrigem_Codigo", 5), Z(D, "SeccDestino_Codigo", 5),
          Z(D, "Poltrona", 2), Dt(D, "DataViagem"), Hr(D, "HoraViagem"), B(1), B(15), Hr(D, "HoraSaida"),
          Z(D, "SeccEmitente_Codigo", 5), B(3), Dt(D, "DataVenda"), Hr(D, "HoraVenda"), situacaoBilhete(D),
          (letra.isEmpty() ? B(1) : PadRight(letra, 1)));
    junta(M(D, "Tarifa", 14), M(D, "TaxaEmbarque", 12), M(D, "Seguro", 12), M(D, "Pedagio", 12), O(12),
          Z(D, "SeccEmbarque_Codigo", 5), Z(D, "SeccDesembarque_Codigo", 5), M(D, "Balsa", 5), O(8),
          A(D, "FormaPagamento", 6), Z(D, "Percentual", 9), acerto, PadRight(texto(D, "Parcelas"), 6, QLatin1Char('0')),
          B(1), PadRight(linha, 5), B(8), O(6), O(6), O(5), Z(D, "SeccEmitente_Codigo", 5), B(1),
          Z(D, "NumeroSistema", 14), Z(D, "Bilhete_Numero", 10), A(D, "CodigoEstabelecimento", 15), B(15), B(15),
          A(D, "Autorizacao", 12), B(12), B(12), A(D, "NSU", 12), B(12), B(12), Z(D, "Requisitada_Cliente_Id", 6),
          A(D, "Requisitada_Numero", 10), A(D, "Passageiro_Nome", 36),
          PadRight(RemoverCaracteres(texto(D, "Serie_Codigo")), 6), B(4), Z(D, "NumeroAIDF", 20), O(9),
          QStringLiteral("01"), B(4), B(6), B(6), B(7), B(1), B(11));
    junta(ecfBloco);
    junta(Z(D, "ECF_COO_INICIAL", 7), Z(D, "ECF_COO_FINAL", 7), B(7), Z(D, "ECF_CRO", 7), Z(D, "ECF_CRZ", 7),
          T(D, "ECF_GrandeTotal", 19), T(D, "ECF_VendaBrutaDiaria", 19), O(14), O(4), O(14), O(14), O(14), O(14), O(14),
          O(14), Z(D, "NSU", 40), O(40), O(40), PadRight(texto(D, "NumeroCartao").remove(QLatin1Char(' ')), 19), B(19),
          B(19), B(10), B(30), B(10), B(30), B(36), B(5), B(5), B(5));
    junta(A(D, "BPeChaveAcesso", 47), Z(D, "BPeProtocolo", 20), Z(D, "BPeModalidadeTransporte", 1),
          Z(D, "BPeTipoEmissao", 1), Z(D, "BPeTipo", 1), A(D, "BPeChaveAcessoST", 44), Z(D, "BPeTipoST", 1),
          Z(D, "BPeTipoViagem", 2), M(D, "BPeValorBruto", 16), M(D, "BPeValorDesconto", 16), M(D, "BPeValorPago", 16),
          Z(D, "BPeTipoDesconto", 2), A(D, "BPeTipoDescontoDescricao", 100), Z(D, "BPeICMS_CST", 2),
          M(D, "BPeReducaoBC_Percentual", 6), M(D, "BPeICMSBaseCalculo", 16), M(D, "BPeICMSAliquota", 6),
          M(D, "BPeICMSValor", 16), M(D, "BPeValorCreditoPresumido", 16), M(D, "BPeICMSOutraUF", 16),
          Z(D, "BPeIndicaSN", 1), M(D, "BPeValorTotalTrib", 16), A(D, "BPeInfAdicionaisFisco", 200),
          Z(D, "BPeCodigoChaveAcesso", 8), Z(D, "BPeDVChaveAcesso", 1));
    return s;
}

} // namespace

QString SituacaoBilheteGlobus(DataSet& Dados)
{
    return situacaoBilhete(Campos(Dados));
}

QString TipoBilheteGlobus(DataSet& Dados)
{
    return tipoBilhete(Campos(Dados));
}

QString RegistroBilheteria(DataSet& Dados, const QHash<QString, QString>& Caixas)
{
    return registro(Campos(Dados), Caixas);
}

int GerarRegistroBilheteria(DataSet& Dados, QStringList& Linhas, const QHash<QString, QString>& Caixas)
{
    int contador = 0;
    QStringList novas;
    const Campos campos(Dados);
    for (Dados.First(); !Dados.Eof(); Dados.Next()) {
        novas.append(registro(campos, Caixas));
        ++contador;
    }
    if (contador == 0)
        RaiseError(SNenhumRegistro);
    Linhas.append(novas);
    return contador;
}

QString GravarArquivoGlobus(const QString& Pasta, const QString& Empresa_Codigo, bool Bilheteria,
                            const QDateTime& Momento, const QStringList& Linhas)
{
    static const QRegularExpression digitos(QStringLiteral("^[0-9]{1,10}$"));
    if (!digitos.match(Empresa_Codigo).hasMatch())
        RaiseError(QStringLiteral("Empresa não cadastrada ou indisponível: %1").arg(Empresa_Codigo));
    const QString nome = Empresa_Codigo + QLatin1Char('_') + Momento.toString(QStringLiteral("yyyyMMdd_HHmmss"))
                         + (Bilheteria ? QStringLiteral("_Bilheteria.txt") : QStringLiteral("_OutrasReceitas.txt"));
    return GravarArquivoNaPasta(Pasta, nome, ArquivoGlobus(Linhas));
}

} // namespace globus
