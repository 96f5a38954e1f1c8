#pragma once

// A result list declared once: one table names each field of the list and where its value comes
// from in a row of the screen's results, makes the fields and fills the list from the rows in one
// call, without a post per row.
//
//   struct TLinhaAgencia { int Id = 0; QString Codigo, Nome; Currency Saldo; };
//   static const TKyColunasLista<TLinhaAgencia> colunasAgencia{
//       {"Id", ftInteger, 0, nullptr, 0, &TLinhaAgencia::Id, coOculto},
//       {"Codigo", ftString, 10, "Código", 8, &TLinhaAgencia::Codigo},
//       {"Nome", ftString, 50, "Agência", 40, &TLinhaAgencia::Nome},
//       {"Saldo", ftCurrency, 0, "Saldo", 12, &TLinhaAgencia::Saldo, {}, "#,##0.00"},
//       {"Situacao", ftString, 1, "Sit.", 4, [](const TLinhaAgencia& l) { return l.Saldo < 0 ? "D" : "C"; }},
//       {"Ordem", ftInteger, 0, nullptr, 0, [](const TLinhaAgencia&, int Ordem) { return Ordem; }, coOculto},
//   };
//   colunasAgencia.Criar(*cdsAgencia);              // once, when the screen is made
//   colunasAgencia.Preencher(*cdsAgencia, linhas);  // on every search
//
// A value is taken as a post takes it (of its field's type, a text cut to the field's size); an
// empty std::optional and a column without a value leave the field null.

#include "KyDBClient.h"

#include "Variant.h"

#include <concepts>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <ranges>
#include <type_traits>
#include <vector>

namespace kycolunas {
inline Variant valor(const Variant& v)
{
    return v;
}
template <class T> Variant valor(const T& v) requires std::constructible_from<Variant, const T&>
{
    return Variant(v);
}
template <class T> Variant valor(const std::optional<T>& v)
{
    return v ? valor(*v) : Variant::null();
}
template <class M>
concept Dado = !std::is_function_v<M>;
template <class F, class L>
concept DaLinha = std::invocable<const F&, const L&> && !std::is_member_pointer_v<F>;
template <class F, class L>
concept DaLinhaNoLugar = std::invocable<const F&, const L&, int> && !std::invocable<const F&, const L&>;
template <class P> const auto& linha(const P& p)
{
    if constexpr (requires { *p; })
        return *p;
    else
        return p;
}
} // namespace kycolunas

// Where a column's value comes from: a member of the row, a const member function of it, or a
// function of the row (and, when it takes one, of the row's place among the rows, from 0).
template <class Linha> class TKyValorColuna {
public:
    TKyValorColuna() = default;
    template <kycolunas::Dado M> TKyValorColuna(M Linha::*Membro)
        : m_valor([Membro](const Linha& l, int) { return kycolunas::valor(l.*Membro); })
    {
    }
    template <class R> TKyValorColuna(R (Linha::*Metodo)() const)
        : m_valor([Metodo](const Linha& l, int) { return kycolunas::valor((l.*Metodo)()); })
    {
    }
    template <kycolunas::DaLinha<Linha> F> TKyValorColuna(F Calculo)
        : m_valor([Calculo = std::move(Calculo)](const Linha& l, int) { return kycolunas::valor(Calculo(l)); })
    {
    }
    template <kycolunas::DaLinhaNoLugar<Linha> F> TKyValorColuna(F Calculo)
        : m_valor(
            [Calculo = std::move(Calculo)](const Linha& l, int Ordem) { return kycolunas::valor(Calculo(l, Ordem)); })
    {
    }
    explicit operator bool() const { return bool(m_valor); }
    Variant operator()(const Linha& l, int Ordem) const { return m_valor(l, Ordem); }

private:
    std::function<Variant(const Linha&, int)> m_valor;
};

// One field of the list: its name, type and size, caption and width in the grids (the name and
// the type's width when not given), where its value comes from, its options and display format.
template <class Linha> struct TKyColunaLista {
    const char* Nome = nullptr;
    TFieldType Tipo = ftString;
    int Tamanho = 0;
    const char* Rotulo = nullptr;
    int Largura = 0;
    TKyValorColuna<Linha> Valor = {};
    TOpcoesColuna Opcoes = {};
    const char* Formato = nullptr;
};

template <class Linha> class TKyColunasLista {
public:
    TKyColunasLista(std::initializer_list<TKyColunaLista<Linha>> Colunas)
        : TKyColunasLista(std::vector<TKyColunaLista<Linha>>(Colunas))
    {
    }
    // A table whose columns depend on the case, put together before.
    explicit TKyColunasLista(const std::vector<TKyColunaLista<Linha>>& Colunas)
    {
        m_campos.reserve(Colunas.size());
        for (const TKyColunaLista<Linha>& c : Colunas) {
            m_campos.push_back({c.Nome, c.Tipo, c.Tamanho, c.Rotulo, c.Largura, c.Opcoes, c.Formato});
            m_valores.push_back(c.Valor);
        }
    }

    // The list's fields, as TKyClientDataSet::Criar takes them.
    const std::vector<TKyCampoMemoria>& Campos() const { return m_campos; }

    // The fields of the table in place of any former ones, the list open and empty.
    void Criar(TKyClientDataSet& Lista) const { Lista.Criar(m_campos); }

    // The rows (values, pointers or smart pointers to them) in place of the list's records, in
    // their order, the list on its first record. The list may hold fields of its own besides the
    // table's, which stay null.
    template <std::ranges::input_range Linhas> void Preencher(TKyClientDataSet& Lista, const Linhas& L) const
    {
        std::vector<int> indices;
        indices.reserve(m_campos.size());
        for (const TKyCampoMemoria& c : m_campos)
            indices.push_back(Lista.FieldByName(QString::fromLatin1(c.Nome)).index());
        std::vector<std::vector<Variant>> registros;
        if constexpr (std::ranges::sized_range<Linhas>)
            registros.reserve(std::size_t(std::ranges::size(L)));
        const std::size_t campos = std::size_t(Lista.FieldCount());
        int ordem = 0;
        for (const auto& l : L) {
            const Linha& linha = kycolunas::linha(l);
            std::vector<Variant>& r = registros.emplace_back(campos, Variant::null());
            for (std::size_t i = 0; i < m_valores.size(); ++i)
                if (m_valores[i])
                    r[std::size_t(indices[i])] = m_valores[i](linha, ordem);
            ++ordem;
        }
        Lista.EmptyDataSet();
        Lista.AppendRecords(std::move(registros));
        Lista.First();
    }

    // Both: the fields made and the rows in.
    template <std::ranges::input_range Linhas> void Carregar(TKyClientDataSet& Lista, const Linhas& L) const
    {
        Criar(Lista);
        Preencher(Lista, L);
    }

private:
    std::vector<TKyCampoMemoria> m_campos;
    std::vector<TKyValorColuna<Linha>> m_valores;
};
