#pragma once

// What the files of the search table share: the shorthands the entries are written with, and the
// part of the table each file contributes.

#include "uBusca.h"

#include <initializer_list>

namespace TabelaBusca {

// A column whose origin is "Tabela.Coluna" (its name the part after the first full stop) or a
// bare name (selected as it is).
inline TColunaBusca C(const char* origem, TFieldType tipo, int largura = 0, const char* rotulo = nullptr)
{
    const QString o = QString::fromUtf8(origem);
    const qsizetype ponto = o.indexOf(QLatin1Char('.'));
    TColunaBusca c;
    c.Origem = ponto < 0 ? QString() : o;
    c.Nome = ponto < 0 ? o : o.mid(ponto + 1);
    c.Tipo = tipo;
    c.Largura = largura;
    c.Rotulo = rotulo ? QString::fromUtf8(rotulo) : QString();
    return c;
}

// A column selected as origin AS name.
inline TColunaBusca C(const char* origem, const char* nome, TFieldType tipo, int largura = 0,
                      const char* rotulo = nullptr)
{
    TColunaBusca c;
    c.Origem = QString::fromUtf8(origem);
    c.Nome = QString::fromUtf8(nome);
    c.Tipo = tipo;
    c.Largura = largura;
    c.Rotulo = rotulo ? QString::fromUtf8(rotulo) : QString();
    return c;
}

inline TCadastroBusca cadastro(const char* abridor, const char* itemMenu)
{
    return {.Abridor = QString::fromLatin1(abridor), .ItemMenu = QString::fromLatin1(itemMenu)};
}

template <typename R> inline const TDescricaoRegistro* R_()
{
    return &DescricaoRegistro<R>();
}

inline QString U(const char* s)
{
    return QString::fromUtf8(s);
}

// A search derived from another: the same columns and fills with its own name, title and fixed
// condition or parent condition.
inline TEntradaBusca derivada(const TEntradaBusca& base, const char* nome, const char* titulo, const char* filtro,
                              const char* filtroPai = nullptr)
{
    TEntradaBusca e = base;
    e.Nome = U(nome);
    e.Titulo = titulo ? U(titulo) : QString();
    e.Filtro = filtro ? U(filtro) : QString();
    e.FiltroPai = filtroPai ? U(filtroPai) : QString();
    return e;
}

// A small code table: Id and one text column, opened on that column.
inline TEntradaBusca tabelaSimples(const char* nome, const TDescricaoRegistro* registro, const char* titulo,
                                   const char* tabela, const char* coluna, const char* rotulo,
                                   std::optional<TCadastroBusca> cad = std::nullopt)
{
    return {
        .Nome = U(nome),
        .Registro = registro,
        .Titulo = U(titulo),
        .Tabela = U(tabela),
        .Colunas = {C("Id", ftInteger, 6, "Id"), C(coluna, ftString, 0, rotulo)},
        .AbreEm = rotulo ? U(rotulo) : U(coluna),
        .Cadastro = cad,
        .Preenche = {"Id", TOrigemCampo(U(coluna))},
    };
}

inline QStringList linhas(std::initializer_list<const char*> l)
{
    QStringList r;
    for (const char* s : l)
        r << U(s);
    return r;
}

} // namespace TabelaBusca

// The network, schedules, trips and vehicles.
void EntradasBuscaRede(std::vector<TEntradaBusca>& t);
// Fares, sales, tickets and fiscal documents.
void EntradasBuscaVendas(std::vector<TEntradaBusca>& t);
// Contracts, finance, printed-form stock and administration.
void EntradasBuscaContratos(std::vector<TEntradaBusca>& t);
