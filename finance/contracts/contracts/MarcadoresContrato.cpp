/*
 * Builds the fixed tree of merge field names and turns one name into the text placed in a
 * template. Small helpers make single names, groups and numbered runs, montar() joins them under
 * four top nodes, and MarcadoresContrato() keeps the result for the rest of the program. The full
 * names are also the keys of the merge, which compares them in lower case with the column aliases
 * of SValorQuery and with NomeListaContrato(), so a name changed here must change there too.
 */
#include "MarcadoresContrato.h"

#include <QStringList>

namespace marcadores {

// A name that can be placed. It may still have children: 1.8.Valor is placeable itself and holds
// 1.8.1.Valor_Extenso below it.
TMarcadorContrato nome(const QString& n, std::vector<TMarcadorContrato> filhos = {})
{
    return {n, false, std::move(filhos)};
}

// Differs from nome() only in the flag, which is what tells a heading from a placeable name. The
// children come by value and are moved in, so a temporary list is not copied here.
TMarcadorContrato grupo(const QString& n, std::vector<TMarcadorContrato> filhos)
{
    return {n, true, std::move(filhos)};
}

// The names of a numbered prefix, one per suffix in order ("1.2." + "1.Codigo").
std::vector<TMarcadorContrato> nomes(const QString& prefixo, const QStringList& sufixos)
{
    std::vector<TMarcadorContrato> r;
    // No separator is added between the parts, so the prefix has to bring its own final dot.
    for (const QString& s : sufixos)
        r.push_back(nome(prefixo + s));
    return r;
}

// An address group: its eight names under its own number.
TMarcadorContrato endereco(const QString& numero, const QString& titulo)
{
    // With "1.2.8" and "Endereco_Residencial" the group is "1.2.8.Endereco_Residencial" and its
    // children run from "1.2.8.1.Tipo" to "1.2.8.8.UF". The title is not part of the children's
    // names.
    return grupo(numero + QLatin1Char('.') + titulo,
                 nomes(numero + QLatin1Char('.'),
                       {QStringLiteral("1.Tipo"), QStringLiteral("2.Logradouro"), QStringLiteral("3.Numero"),
                        QStringLiteral("4.Bairro"), QStringLiteral("5.Complemento"), QStringLiteral("6.Cep"),
                        QStringLiteral("7.Cidade"), QStringLiteral("8.UF")}));
}

// Appends the further lists to the first one, from left to right, through a fold over the comma
// operator. Nothing is sorted or checked for duplicates, so the order of the arguments is the
// order in the tree.
template <typename... T> std::vector<TMarcadorContrato> juntar(std::vector<TMarcadorContrato> a, T... resto)
{
    (a.insert(a.end(), resto.begin(), resto.end()), ...);
    return a;
}

std::vector<TMarcadorContrato> montar()
{
    const QString empresa = QStringLiteral("1.2.");
    const QString cliente = QStringLiteral("1.3.");
    // The address groups stand between two runs of plain names because their numbers, 8 to 10,
    // fall there; the second run therefore resumes at 11.
    auto empresaNomes = juntar(
        nomes(empresa, {QStringLiteral("1.Codigo"), QStringLiteral("2.Nome"), QStringLiteral("3.Nome_Usual"),
                        QStringLiteral("4.Telefone1"), QStringLiteral("5.Telefone2"), QStringLiteral("6.Telefone3"),
                        QStringLiteral("7.Email")}),
        std::vector<TMarcadorContrato>{endereco(QStringLiteral("1.2.8"), QStringLiteral("Endereco_Residencial")),
                                       endereco(QStringLiteral("1.2.9"), QStringLiteral("Endereco_Comercial")),
                                       endereco(QStringLiteral("1.2.10"), QStringLiteral("Endereco_Cobrança"))},
        nomes(empresa, {QStringLiteral("11.CNPJ"), QStringLiteral("12.Inscricao_Estadual"), QStringLiteral("13.Jucer"),
                        QStringLiteral("14.Ramo_Atividade"), QStringLiteral("15.Tipo_Empresa")}));
    // The client's details end in two groups, one for a natural and one for a legal person. Both
    // are in the tree whatever the client is, as the tree knows no contract.
    auto clienteNomes = juntar(
        nomes(cliente, {QStringLiteral("1.Codigo"), QStringLiteral("2.Nome"), QStringLiteral("3.Nome_Usual"),
                        QStringLiteral("4.Telefone1"), QStringLiteral("5.Telefone2"), QStringLiteral("6.Telefone3"),
                        QStringLiteral("7.Email"), QStringLiteral("8.TipoPessoa")}),
        std::vector<TMarcadorContrato>{
            endereco(QStringLiteral("1.3.8"), QStringLiteral("Endereco_Residencial")),
            endereco(QStringLiteral("1.3.9"), QStringLiteral("Endereco_Comercial")),
            endereco(QStringLiteral("1.3.10"), QStringLiteral("Endereco_Cobranca")),
            grupo(QStringLiteral("1.3.11.Pessoa_Fisica"),
                  nomes(QStringLiteral("1.3.11."),
                        {QStringLiteral("1.Estado_Civil"), QStringLiteral("2.Profissao"),
                         QStringLiteral("3.Tratamento"), QStringLiteral("4.Nascimento"), QStringLiteral("5.RG"),
                         QStringLiteral("6.Emissao"), QStringLiteral("7.CPF"), QStringLiteral("8.Local_Trabalho"),
                         QStringLiteral("9.Sexo"), QStringLiteral("10.Carteira_Trabalho"), QStringLiteral("11.Serie"),
                         QStringLiteral("12.Titulo_Eleitoral"), QStringLiteral("13.Zona"), QStringLiteral("14.Sessao"),
                         QStringLiteral("15.Nome_Pai"), QStringLiteral("16.Nome_Mae")})),
            grupo(QStringLiteral("1.3.12.Pessoa_Juridica"),
                  nomes(QStringLiteral("1.3.12."),
                        {QStringLiteral("1.CNPJ"), QStringLiteral("2.Inscricao_Estadual"), QStringLiteral("3.Jucer"),
                         QStringLiteral("4.Ramo_Atividade"), QStringLiteral("5.Tipo_Empresa")}))});
    // The order written here is the order shown. Plain string sorting could not replace it, since
    // "1.10." would come before "1.2.".
    return {
        grupo(
            QStringLiteral("1.Geral_Contrato"),
            {nome(QStringLiteral("1.1.Numero_Contrato")), grupo(QStringLiteral("1.2.Empresa"), empresaNomes),
             grupo(QStringLiteral("1.3.Cliente"), clienteNomes),
             grupo(QStringLiteral("1.4.Responsavel"),
                   {nome(QStringLiteral("1.4.1.Codigo")), nome(QStringLiteral("1.4.2.Nome")),
                    grupo(QStringLiteral("1.4.3.Cidade"),
                          {nome(QStringLiteral("1.4.3.2.Nome")), nome(QStringLiteral("1.4.3.3.Sigla"))}),
                    nome(QStringLiteral("1.4.4.Tipo_Agencia"))}),
             nome(QStringLiteral("1.5.Desconto")), nome(QStringLiteral("1.6.Acrescimo")),
             nome(QStringLiteral("1.7.Validade")),
             nome(QStringLiteral("1.8.Valor"), {nome(QStringLiteral("1.8.1.Valor_Extenso"))}),
             grupo(QStringLiteral("1.9.Plano_Pagamento"), {nome(QStringLiteral("1.9.1.Descricao"))}),
             nome(QStringLiteral("1.10.Observacao")),
             grupo(QStringLiteral("1.11.Faturamento_Requisicoes"), {nome(QStringLiteral("1.11.1.Regra_Faturamento"))}),
             nome(QStringLiteral("1.12.Documento_A_Emitir")), nome(QStringLiteral("1.13.Data_Emissao"))}),
        grupo(QStringLiteral("2.Passagem_Requisitada"),
              {nome(QStringLiteral("2.1.Lista_UF_Contrato")), nome(QStringLiteral("2.2.Lista_Itinerarios"))}),
        grupo(QStringLiteral("3.Viagem_Especial"),
              nomes(QStringLiteral("3."),
                    {QStringLiteral("1.Tipo_Contrato"), QStringLiteral("2.Numero"), QStringLiteral("3.Valor_Km"),
                     QStringLiteral("4.Valor_Km_Excedente"), QStringLiteral("5.Valor_Dia_Excedente"),
                     QStringLiteral("6.Lista_Viagens_Especiais"), QStringLiteral("7.Autorizacao_Cortesia")})),
        grupo(QStringLiteral("4.Venda_de_Veiculo"),
              {nome(QStringLiteral("4.1.Lista_Veiculos_Vendidos")), nome(QStringLiteral("4.2.Lista_Contas_Receber"))}),
    };
}

} // namespace marcadores

const std::vector<TMarcadorContrato>& MarcadoresContrato()
{
    // Built on the first call and then shared. The reference stays valid until the program ends,
    // and callers can't alter the tree through it.
    static const std::vector<TMarcadorContrato> arvore = marcadores::montar();
    return arvore;
}

QString TextoMarcador(const QString& Nome)
{
    // The merge searches for exactly these marks of three characters, so they must stay equal to
    // those in MesclarModelo(): "1.5.Desconto" becomes "<<<1.5.Desconto>>>".
    const QString texto = QStringLiteral("<<<") + Nome + QStringLiteral(">>>");
    // The comparison is exact, including case, unlike the lookup in the merge. The lists 4.1 and
    // 4.2 are not among these names and are placed inline like a single value.
    if (Nome == QLatin1String("2.1.Lista_UF_Contrato") || Nome == QLatin1String("2.2.Lista_Itinerarios")
        || Nome == QLatin1String("3.6.Lista_Viagens_Especiais"))
        return QStringLiteral("\r\n") + texto + QStringLiteral("\r\n\r\n\r\n");
    return texto;
}
